// The clips file: the text form of the map from every clip to its settings.
//
//   fromList [(Clip {clip_interval = (0,4000), clip_fx = 0, clip_x = 10},
//              array (0,15) [(0,0.5),(1,0.0), ... ,(15,0.0)])]
//
// parseClips reads a whole text and throws ClipsNoParse, a base::Failure whose
// message is "Prelude.read: no parse" and which knows the line and column where
// reading stopped, for anything that is not exactly one map; it never ends the
// process itself.
// A parsed settings array is kept as written and turned into ClipSettings only
// when the clip first needs its values (convertSettings), which has failures of
// its own.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/failure.hpp"
#include "timeline/clip.hpp"

namespace timeline {

// A settings array as written: its bounds and its (index, value) elements in text order.
struct ParsedSettings {
  int32_t lower = 0;
  int32_t upper = -1;
  std::vector<std::pair<int32_t, float>> elements;
};

using ParsedClipMap = std::map<Clip, ParsedSettings>;

// Most elements a settings array may have. Real timelines use 16; the format
// itself would allow 2^31 - 1, which a hostile file could use to exhaust memory.
inline constexpr int32_t kMaxSettingsElements = 65536;

inline constexpr const char* kNoParse = "Prelude.read: no parse";

// The failure of parseClips: its message is kNoParse; where reading stopped and
// why are kept beside it.
struct ClipsNoParse : base::Failure {
  ClipsNoParse(size_t line, size_t column, std::string expected, std::string found);
  size_t line, column;  // from 1; columns count bytes
  std::string expected, found;
  std::string where() const;  // "3:17: expected ',' but found ']'"
};

ParsedClipMap parseClips(std::string_view text);

// Builds the clip's ClipSettings from the array as written. Failures, in the
// order they are checked: "Negative range size", the element limit (a message
// naming the clip), "Error in array index", "(Array.!): undefined array element".
ClipSettings convertSettings(const Clip& clip, const ParsedSettings& parsed);

// Text form of a clip; enclosed in parentheses at precedence 11 or more.
std::string showClip(const Clip& c, int prec = 0);
std::string showClipList(const std::vector<Clip>& cs);

// Readings of one clip at the start of text (0 or 1 of them), each with the rest
// of the text. At precedence 12 or more only a parenthesised clip is read.
std::vector<std::pair<Clip, std::string>> readClip(std::string_view text, int prec = 0);
std::vector<std::pair<std::vector<Clip>, std::string>> readClipList(std::string_view text);

}  // namespace timeline
