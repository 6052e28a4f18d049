// Ogg Vorbis output of the finished mix.
#pragma once
#include <string>

#include "synth.hpp"

namespace genmusic {

inline constexpr int kOggSerial = 0x7A656E65;  // fixed: the file must be byte-identical on every build

// Encodes the stereo buffer at 44100 Hz (quality in -0.1 .. 1) into `path`.
// Throws std::runtime_error when the file cannot be written or the encoder refuses.
void encodeOgg(const Buf& audio, const std::string& path, float quality);

}  // namespace genmusic
