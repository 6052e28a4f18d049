// libFuzzer target: any text gives a clip map or the reader's failure, never a
// crash, a hang or unbounded memory; the settings of every clip convert or fail
// with a message, and every key survives its text form.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/failure.hpp"
#include "timeline/clip.hpp"
#include "timeline/clips_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const timeline::ParsedClipMap m = timeline::parseClips(text);
    for (const auto& [clip, parsed] : m) {
      try {
        const timeline::ClipSettings s = timeline::convertSettings(clip, parsed);
        (void)timeline::control(0.25f, s, 1.5f);
        (void)timeline::control(-1.0f, s, -1000.0f);
      } catch (const base::Failure&) {
      }
      const auto back = timeline::readClip(timeline::showClip(clip, 11), 11);
      if (back.size() != 1 || !(back[0].first == clip) || !back[0].second.empty()) std::abort();
    }
  } catch (const base::Failure& f) {
    if (std::strcmp(f.what(), timeline::kNoParse) != 0) std::abort();
  }
  (void)timeline::readClip(text, 0);
  (void)timeline::readClip(text, 12);
  (void)timeline::readClipList(text);
  return 0;
}
