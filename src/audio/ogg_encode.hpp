// Encodes 16-bit interleaved PCM as an Ogg Vorbis file (for generated music and fixtures).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace audio {

// Writes `samples` (interleaved, `channels` per frame) at `rate` Hz to `path`
// with the given VBR quality (-0.1 .. 1.0). Returns false on any failure.
bool writeOggVorbis(const std::string& path, const std::vector<int16_t>& samples, int channels, long rate,
                    float quality = 0.1f);

}  // namespace audio
