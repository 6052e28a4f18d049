// Ogg Vorbis decoding with libvorbisfile: the headers at once, the samples on a
// background thread.
#include <sys/stat.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "audio/bass.hpp"
#include "audio/track.hpp"

namespace audio {

namespace {

struct MemSource {
  const unsigned char* data;
  size_t size;
  size_t pos;
};

size_t memRead(void* ptr, size_t size, size_t nmemb, void* src) {
  auto* m = static_cast<MemSource*>(src);
  if (size == 0) return 0;
  size_t want = size * nmemb;
  size_t left = m->size - m->pos;
  size_t n = want < left ? want : left;
  std::memcpy(ptr, m->data + m->pos, n);
  m->pos += n;
  return n / size;
}
int memSeek(void* src, ogg_int64_t off, int whence) {
  auto* m = static_cast<MemSource*>(src);
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(m->pos) : static_cast<int64_t>(m->size);
  if ((off > 0 && base > INT64_MAX - off) || (off < 0 && base < INT64_MIN - off)) return -1;
  int64_t p = base + off;
  if (p < 0 || p > static_cast<int64_t>(m->size)) return -1;
  m->pos = static_cast<size_t>(p);
  return 0;
}
long memTell(void* src) { return static_cast<long>(static_cast<MemSource*>(src)->pos); }

// An open Ogg Vorbis stream and where its bytes come from. It never moves:
// libvorbisfile keeps pointers into it.
struct Source {
  MemSource mem{};
  OggVorbis_File vf{};
  bool open = false;
  std::string name;
  ~Source() {
    if (open) ov_clear(&vf);  // also closes a file
  }
};

std::string openFailure(int code) {
  switch (code) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not an Ogg Vorbis stream";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "damaged Vorbis headers";
    case OV_EFAULT: return "the decoder failed";
    default: return "not an Ogg Vorbis stream (" + std::to_string(code) + ")";
  }
}

std::string seconds(int64_t frames) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f s", static_cast<double>(frames) / kRate);
  return b;
}

// Puts decoded blocks where the stream's own sample positions say they belong.
// After a hole, the decoder counts on from before it until the next page tells
// the true position; the blocks decoded meanwhile wait and are then placed right
// before that position. What nothing lands on stays silent.
class Placer {
 public:
  explicit Placer(Track& t) : t_(t) {}

  void block(const int16_t* s, int64_t n, int64_t start) {
    if (afterHole_) {
      if (start == expected_ && static_cast<int64_t>(pending_.size() / 2) + n <= kMaxPending) {
        pending_.insert(pending_.end(), s, s + n * 2);
        expected_ = start + n;
        return;
      }
      // The true position is known (or long overdue): the waiting blocks end where this one starts.
      const int64_t waiting = static_cast<int64_t>(pending_.size() / 2);
      put(pending_.data(), waiting, start == expected_ ? frontier_ : start - waiting);
      pending_.clear();
      afterHole_ = false;
    }
    put(s, n, start);
    expected_ = start + n;
  }

  void hole() { afterHole_ = true; }

  // The end of the stream: blocks still waiting belong right before its end.
  void end() {
    const int64_t waiting = static_cast<int64_t>(pending_.size() / 2);
    if (waiting) put(pending_.data(), waiting, std::max(frontier_, t_.frames() - waiting));
    pending_.clear();
  }

  int64_t frontier() const { return frontier_; }

 private:
  static constexpr int64_t kMaxPending = int64_t{10} * kRate;

  void put(const int16_t* s, int64_t n, int64_t at) {
    if (at < frontier_) {  // never write over what is placed already
      const int64_t skip = std::min(n, frontier_ - at);
      s += skip * 2;
      n -= skip;
      at += skip;
    }
    n = std::min(n, t_.frames() - at);
    if (n <= 0) return;
    std::memcpy(t_.fill() + at * 2, s, static_cast<size_t>(n) * 2 * sizeof(int16_t));
    frontier_ = at + n;
    t_.publish(frontier_);
  }

  Track& t_;
  int64_t frontier_ = 0;  // everything below is final
  int64_t expected_ = 0;  // where the decoder's count goes on
  bool afterHole_ = false;
  std::vector<int16_t> pending_;
};

void decodeAll(Track& track, Source& src) {
  Placer placer(track);
  bool warned = false;
  int16_t buf[8192];  // ov_read writes 16-bit little-endian samples straight into it
  int bitstream = 0;
  try {
    while (!track.stopRequested()) {
      long n = ov_read(&src.vf, reinterpret_cast<char*>(buf), sizeof buf, 0, 2, 1, &bitstream);
      if (n == 0) break;
      if (n == OV_HOLE) {
        if (!warned)
          warn(src.name + ": damaged Ogg data after " + seconds(placer.frontier()) +
               "; the missing samples play as silence");
        warned = true;
        placer.hole();
        continue;
      }
      if (n < 0) {
        warn(src.name + ": decoding stopped after " + seconds(placer.frontier()) + " (error " + std::to_string(n) +
             "); the rest plays as silence");
        break;
      }
      const int64_t frames = n / 4;
      if (frames == 0) continue;
      const int64_t end = ov_pcm_tell(&src.vf);
      placer.block(buf, frames, end >= frames ? end - frames : 0);
    }
    placer.end();
  } catch (const std::exception& e) {
    warn(src.name + ": decoding stopped: " + e.what());
  }
  track.finish();
}

// Reads the headers of an opened stream; on success starts the background decoding.
std::shared_ptr<const Track> start(std::unique_ptr<Source> src, DecodeError& error) {
  OggVorbis_File& vf = src->vf;
  const long links = ov_streams(&vf);
  for (long i = 0; i < links; ++i) {
    vorbis_info* vi = ov_info(&vf, static_cast<int>(i));
    if (!vi || vi->rate != kRate || vi->channels != 2) {
      error = {BASS_ERROR_FORMAT, vi ? "44100 Hz stereo needed, the stream is " + std::to_string(vi->rate) + " Hz with " +
                                           std::to_string(vi->channels) + (vi->channels == 1 ? " channel" : " channels")
                                     : "no stream information"};
      return nullptr;
    }
  }
  const ogg_int64_t total = ov_seekable(&vf) ? ov_pcm_total(&vf, -1) : OV_EINVAL;
  if (total < 0) {
    error = {BASS_ERROR_FILEFORM, "the length of the track cannot be read from its headers"};
    return nullptr;
  }
  if (total > kMaxTrackFrames) {
    error = {BASS_ERROR_FILEFORM, "the track lasts " + seconds(total) + ", more than the " +
                                      seconds(kMaxTrackFrames) + " a track may last"};
    return nullptr;
  }
  std::shared_ptr<Track> track;
  try {
    track = std::make_shared<Track>(total);
  } catch (const std::bad_alloc&) {
    error = {BASS_ERROR_MEM, "not enough memory for " + seconds(total) + " of sound"};
    return nullptr;
  }
  Track* t = track.get();  // the track outlives its worker: its destructor joins it
  track->fillInBackground([t, s = std::move(src)] { decodeAll(*t, *s); });
  return track;
}

}  // namespace

std::shared_ptr<const Track> decodeOggFile(const std::string& path, DecodeError& error) {
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = {BASS_ERROR_FILEOPEN, std::string("cannot open: ") + std::strerror(errno)};
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    error = {BASS_ERROR_FILEOPEN, std::string("cannot open: ") + std::strerror(EISDIR)};
    return nullptr;
  }
  auto src = std::make_unique<Source>();
  src->name = path;
  const int r = ov_open_callbacks(f, &src->vf, nullptr, 0, OV_CALLBACKS_DEFAULT);
  if (r != 0) {
    std::fclose(f);
    error = {BASS_ERROR_FILEFORM, openFailure(r)};
    return nullptr;
  }
  src->open = true;
  return start(std::move(src), error);
}

std::shared_ptr<const Track> decodeOggMemory(const void* data, size_t size, DecodeError& error) {
  auto src = std::make_unique<Source>();
  src->name = "the track in memory";
  src->mem = {static_cast<const unsigned char*>(data), size, 0};
  ov_callbacks cb{memRead, memSeek, nullptr, memTell};
  const int r = ov_open_callbacks(&src->mem, &src->vf, nullptr, 0, cb);
  if (r != 0) {
    error = {BASS_ERROR_FILEFORM, openFailure(r)};
    return nullptr;
  }
  src->open = true;
  return start(std::move(src), error);
}

}  // namespace audio
