/*
 * Hands the synthesised stereo buffer to the Ogg Vorbis writer at kRate with a fixed stream serial
 * and title and artist tags, and throws std::runtime_error when the writer reports failure.
 */
#include "encode.hpp"

#include <stdexcept>

#include "audio/ogg_encode.hpp"

namespace genmusic {

void encodeOgg(const Buf& audio, const std::string& path, float quality) {
  audio::OggSettings s;
  s.rate = kRate;
  s.quality = quality;
  s.serial = kOggSerial;
  s.tags = {{"TITLE", "zene"}, {"ARTIST", "modularis"}};
  if (!audio::writeOggVorbis(path, {audio.l.data(), audio.r.data()}, audio.size(), s))
    throw std::runtime_error("cannot encode " + path);
}

}  // namespace genmusic
