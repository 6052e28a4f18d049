#include "encode.hpp"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace genmusic {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
void writePage(std::FILE* f, const ogg_page& og, const std::string& path) {
  if (std::fwrite(og.header, 1, static_cast<std::size_t>(og.header_len), f) != static_cast<std::size_t>(og.header_len) ||
      std::fwrite(og.body, 1, static_cast<std::size_t>(og.body_len), f) != static_cast<std::size_t>(og.body_len))
    throw std::runtime_error("cannot write " + path);
}
}  // namespace

void encodeOgg(const Buf& audio, const std::string& path, float quality) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kRate, quality) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error("vorbis encoder refused the settings");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", "zene");
  vorbis_comment_add_tag(&vc, "ARTIST", "modularis");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, kOggSerial);
  auto cleanup = [&] {
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
  };

  const std::string tmpPath = path + ".part";
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(tmpPath.c_str(), "wb"));
  if (!f) {
    cleanup();
    throw std::runtime_error("cannot open " + tmpPath + " for writing");
  }
  try {
    ogg_packet header, headerComm, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) writePage(f.get(), og, tmpPath);

    constexpr std::size_t kChunk = 4096;
    std::size_t pos = 0;
    bool eos = false;
    ogg_packet op;
    while (!eos) {
      const std::size_t count = std::min(kChunk, audio.size() - pos);
      if (count == 0) {
        vorbis_analysis_wrote(&vd, 0);  // end of stream
      } else {
        float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i) {
          buf[0][i] = audio.l[pos + i];
          buf[1][i] = audio.r[pos + i];
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(count));
        pos += count;
      }
      while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
          ogg_stream_packetin(&os, &op);
          while (!eos && ogg_stream_pageout(&os, &og) != 0) {
            writePage(f.get(), og, tmpPath);
            if (ogg_page_eos(&og)) eos = true;
          }
        }
      }
    }
    if (std::fflush(f.get()) != 0) throw std::runtime_error("cannot write " + tmpPath);
  } catch (...) {
    f.reset();
    std::remove(tmpPath.c_str());
    cleanup();
    throw;
  }
  cleanup();
  if (std::fclose(f.release()) != 0 || std::rename(tmpPath.c_str(), path.c_str()) != 0) {
    std::remove(tmpPath.c_str());
    throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace genmusic
