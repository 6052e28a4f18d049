// Encodes PCM as an Ogg Vorbis file: the generated music and the test fixtures.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace audio {

// Encoder settings. The stream serial number is fixed, so equal input gives equal bytes.
struct OggSettings {
  long rate = 44100;
  float quality = 0.1f;  // VBR quality, -0.1 .. 1.0
  int serial = 0x6d6f6475;
  std::vector<std::pair<std::string, std::string>> tags;  // comment tags, e.g. {"TITLE", "zene"}
};

// Writes `channels` (planar, samples in -1 .. 1, all of length `frames`) to `path`.
// The file appears whole or not at all: it is written beside `path` and renamed.
// Returns false on any failure.
bool writeOggVorbis(const std::string& path, const std::vector<const float*>& channels, size_t frames,
                    const OggSettings& settings);

// The same for interleaved 16-bit samples (`channels` per frame).
bool writeOggVorbis(const std::string& path, const std::vector<int16_t>& samples, int channels, long rate,
                    float quality = 0.1f);

}  // namespace audio
