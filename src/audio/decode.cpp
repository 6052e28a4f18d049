// Whole-track Ogg Vorbis decoding with libvorbisfile.
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

#include "audio/bass.hpp"
#include "audio/track.hpp"

namespace audio {

namespace {
std::shared_ptr<const Track> decodeOpened(OggVorbis_File& vf, int& error) {
  auto track = std::make_shared<Track>();
  long links = ov_streams(&vf);
  for (long i = 0; i < links; ++i) {
    vorbis_info* vi = ov_info(&vf, static_cast<int>(i));
    if (!vi || vi->rate != kRate || vi->channels != 2) {
      error = BASS_ERROR_FORMAT;
      return nullptr;
    }
  }
  ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (total > 0 && total < (int64_t(1) << 31)) track->samples.reserve(static_cast<size_t>(total) * 2);
  char buf[16384];
  int bitstream = 0;
  for (;;) {
    long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &bitstream);
    if (n == 0) break;
    if (n == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
    if (n < 0) {
      error = BASS_ERROR_FILEFORM;
      return nullptr;
    }
    vorbis_info* vi = ov_info(&vf, bitstream);
    if (!vi || vi->rate != kRate || vi->channels != 2) {
      error = BASS_ERROR_FORMAT;
      return nullptr;
    }
    size_t count = static_cast<size_t>(n) / 2;
    size_t at = track->samples.size();
    track->samples.resize(at + count);
    std::memcpy(track->samples.data() + at, buf, count * 2);
  }
  if (track->samples.size() % 2) track->samples.pop_back();
  return track;
}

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
  int64_t p = base + off;
  if (p < 0 || p > static_cast<int64_t>(m->size)) return -1;
  m->pos = static_cast<size_t>(p);
  return 0;
}
long memTell(void* src) { return static_cast<long>(static_cast<MemSource*>(src)->pos); }
}  // namespace

std::shared_ptr<const Track> decodeOggFile(const std::string& path, int& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = BASS_ERROR_FILEOPEN;
    return nullptr;
  }
  OggVorbis_File vf;
  if (ov_open_callbacks(f, &vf, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
    std::fclose(f);
    error = BASS_ERROR_FILEFORM;
    return nullptr;
  }
  auto t = decodeOpened(vf, error);
  ov_clear(&vf);  // closes f
  return t;
}

std::shared_ptr<const Track> decodeOggMemory(const void* data, size_t size, int& error) {
  MemSource src{static_cast<const unsigned char*>(data), size, 0};
  ov_callbacks cb{memRead, memSeek, nullptr, memTell};
  OggVorbis_File vf;
  if (ov_open_callbacks(&src, &vf, nullptr, 0, cb) != 0) {
    error = BASS_ERROR_FILEFORM;
    return nullptr;
  }
  auto t = decodeOpened(vf, error);
  ov_clear(&vf);
  return t;
}

}  // namespace audio
