#include "audio/ogg_encode.hpp"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <algorithm>

namespace audio {

bool writeOggVorbis(const std::string& path, const std::vector<int16_t>& samples, int channels, long rate,
                    float quality) {
  if (channels < 1 || rate < 1) return false;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool good = true;
  auto writePage = [&](const ogg_page& pg) {
    good = good && std::fwrite(pg.header, 1, static_cast<size_t>(pg.header_len), out) == static_cast<size_t>(pg.header_len);
    good = good && std::fwrite(pg.body, 1, static_cast<size_t>(pg.body_len), out) == static_cast<size_t>(pg.body_len);
  };

  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    std::fclose(out);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x6d6f6475);  // fixed serial: the same input gives the same file
  ogg_packet hdr, hdrComm, hdrCode;
  vorbis_analysis_headerout(&vd, &vc, &hdr, &hdrComm, &hdrCode);
  ogg_stream_packetin(&os, &hdr);
  ogg_stream_packetin(&os, &hdrComm);
  ogg_stream_packetin(&os, &hdrCode);
  ogg_page og;
  while (ogg_stream_flush(&os, &og) != 0) writePage(og);

  const size_t frames = samples.size() / static_cast<size_t>(channels);
  const size_t chunk = 4096;
  size_t done = 0;
  bool eos = false;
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
    size_t n = std::min(chunk, frames - done);
    float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        buf[c][i] = samples[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] / 32768.0f;
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    done += n;
    drain();
  }
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &og) != 0) writePage(og);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  if (std::fclose(out) != 0) good = false;
  return good;
}

}  // namespace audio
