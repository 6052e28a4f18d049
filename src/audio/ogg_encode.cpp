/*
 * Encodes planar float channels as variable-bitrate Ogg Vorbis, writing header pages first and
 * then audio in chunks. The output goes to path + ".part" and is renamed over path only if every
 * write and the close succeed. The int16 overload turns interleaved samples into planar floats and
 * encodes them with default settings plus the given rate and quality.
 */
#include "audio/ogg_encode.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace audio {

bool writeOggVorbis(const std::string& path, const std::vector<const float*>& channels, size_t frames,
                    const OggSettings& settings) {
  const int nch = static_cast<int>(channels.size());
  if (nch < 1 || settings.rate < 1) return false;

  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, nch, settings.rate, settings.quality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  // Writing to a side file means that path never holds a half-written stream.
  const std::string tmpPath = path + ".part";
  std::FILE* out = std::fopen(tmpPath.c_str(), "wb");
  if (!out) {
    vorbis_info_clear(&vi);
    return false;
  }
  bool good = true;
  // good latches false on the first short write, and every later write is skipped.
  auto writePage = [&](const ogg_page& pg) {
    good = good && std::fwrite(pg.header, 1, static_cast<size_t>(pg.header_len), out) == static_cast<size_t>(pg.header_len);
    good = good && std::fwrite(pg.body, 1, static_cast<size_t>(pg.body_len), out) == static_cast<size_t>(pg.body_len);
  };

  vorbis_comment vc;
  vorbis_comment_init(&vc);
  for (const auto& [tag, value] : settings.tags) vorbis_comment_add_tag(&vc, tag.c_str(), value.c_str());
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, settings.serial);
  ogg_packet hdr, hdrComm, hdrCode;
  // The three header packets are flushed onto their own pages before any audio packet.
  vorbis_analysis_headerout(&vd, &vc, &hdr, &hdrComm, &hdrCode);
  ogg_stream_packetin(&os, &hdr);
  ogg_stream_packetin(&os, &hdrComm);
  ogg_stream_packetin(&os, &hdrCode);
  ogg_page og;
  while (ogg_stream_flush(&os, &og) != 0) writePage(og);

  constexpr size_t kChunk = 4096;
  size_t done = 0;
  bool eos = false;
  // Takes every complete block out of the encoder and writes pages until one marked end of stream
  // has been written.
  auto drain = [&] {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          writePage(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  };
  while (done < frames) {
    // Chunks are at most 4096 frames; 10000 frames go in as 4096, 4096 and 1808.
    const size_t n = std::min(kChunk, frames - done);
    float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    for (int c = 0; c < nch; ++c) std::copy_n(channels[static_cast<size_t>(c)] + done, n, buf[c]);
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    done += n;
    drain();
  }
  // Writing zero frames ends the stream, so the last packets and the end-of-stream page come out.
  vorbis_analysis_wrote(&vd, 0);  // end of stream
  drain();
  while (ogg_stream_flush(&os, &og) != 0) writePage(og);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  // A failed close also counts as failure, because buffered bytes may not have reached the file.
  if (std::fclose(out) != 0) good = false;
  if (!good || std::rename(tmpPath.c_str(), path.c_str()) != 0) {
    std::remove(tmpPath.c_str());
    return false;
  }
  return true;
}

bool writeOggVorbis(const std::string& path, const std::vector<int16_t>& samples, int channels, long rate,
                    float quality) {
  if (channels < 1) return false;
  // A trailing partial frame is dropped: 7 samples over 2 channels give 3 frames.
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  std::vector<std::vector<float>> planar(static_cast<size_t>(channels), std::vector<float>(frames));
  for (size_t i = 0; i < frames; ++i)
    for (size_t c = 0; c < planar.size(); ++c) planar[c][i] = samples[i * planar.size() + c] / 32768.0f;
  std::vector<const float*> ptrs;
  for (const auto& ch : planar) ptrs.push_back(ch.data());
  OggSettings s;
  s.rate = rate;
  s.quality = quality;
  return writeOggVorbis(path, ptrs, frames, s);
}

}  // namespace audio
