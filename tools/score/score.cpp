/*
 * Compiles score text into clips. compile reads the text line by line: a bracketed header sets the
 * span that "all" stands for, and every other line gives a span, an optional "each P until C"
 * repeat, a slot and shape terms. slotAt finds the group and slot, and shapeAt turns the terms
 * into a clip's 16 settings. The first bad line stops everything with a ScoreError naming the file
 * and line. Clips are kept in a map keyed by start, end, group and slot, which refuses duplicates
 * and gives the sorted order that clipsText writes.
 */
#include "score.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "timeline/clips_file.hpp"
#include "timeline/engine.hpp"
#include "timeline/params.hpp"

namespace score {

namespace {

constexpr double kShowEndBeat = 456.0;  // the end of the default cut
// Most clips a score may make: far above what a show uses (a few hundred), far below
// what the program could read (a million read fine), and refused before the memory is spent.
constexpr int kMostClips = 100000;
constexpr double kFloatMax = std::numeric_limits<float>::max();  // the largest finite float

// Marks where a fault is reported. It holds file by reference, so that string must outlive the
// Line, as compile's argument does.
struct Line {
  const std::string& file;
  int number;
  [[noreturn]] void fail(const std::string& what) const {
    throw ScoreError(file + ":" + std::to_string(number) + ": " + what);
  }
};

// Words of one line: runs of non-blank characters, where a "quoted" part keeps
// its blanks; a word that starts with '#' begins a comment.
std::vector<std::string> tokenize(const std::string& text, const Line& at) {
  std::vector<std::string> out;
  size_t i = 0;
  const size_t n = text.size();
  // '\r' counts as blank, so CRLF line ends leave no stray character.
  auto blank = [&](size_t k) { return text[k] == ' ' || text[k] == '\t' || text[k] == '\r'; };
  while (i < n) {
    if (blank(i)) {
      ++i;
      continue;
    }
    // '#' starts a comment only at the start of a word; inside a word, as in the slot form
    // group:#n, it is kept.
    if (text[i] == '#') break;
    std::string w;
    while (i < n && !blank(i)) {
      // Quotes stay in the word so that slotAt can recognise a quoted name; text like "a b"c
      // becomes one word.
      if (text[i] == '"') {
        const size_t close = text.find('"', i + 1);
        if (close == std::string::npos) at.fail("a quoted name has no closing '\"'");
        w += text.substr(i, close + 1 - i);
        i = close + 1;
      } else {
        w += text[i++];
      }
    }
    out.push_back(w);
  }
  return out;
}

// A number: decimal ("0.25", "-1", "3") or a fraction ("1/2", "-129/2").
std::optional<double> number(const std::string& s) {
  auto decimal = [](const std::string& t) -> std::optional<double> {
    if (t.empty()) return std::nullopt;
    double v = 0;
    // The fixed format refuses exponents, and from_chars refuses a leading '+'. A partial parse
    // such as "1x" fails the end-of-text check.
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
  };
  // Only the first slash splits, so "1/2/3" fails because "2/3" is not a decimal. "-129/2" gives
  // -64.5, and a zero denominator is refused.
  if (auto slash = s.find('/'); slash != std::string::npos) {
    auto a = decimal(s.substr(0, slash)), b = decimal(s.substr(slash + 1));
    if (!a || !b || *b == 0 || !std::isfinite(*a / *b)) return std::nullopt;
    return *a / *b;
  }
  return decimal(s);
}

// A whole number from 0 to `most`, digits only.
std::optional<int> wholeNumber(const std::string& s, int most) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars on an int accepts a leading '-', so it is refused explicitly. Out-of-range text
  // yields an error code rather than a value.
  if (s.empty() || s[0] == '-' || ec != std::errc() || p != s.data() + s.size() || v > most) return std::nullopt;
  return v;
}

double numberAt(const std::vector<std::string>& t, size_t i, const std::string& what, const Line& at) {
  if (i >= t.size()) at.fail(what + " is missing");
  auto v = number(t[i]);
  if (!v) at.fail(what + ": '" + t[i] + "' is not a number");
  // Bounding by the largest float keeps the later casts to float finite.
  if (std::fabs(*v) > kFloatMax) at.fail(what + ": '" + t[i] + "' lies beyond the range of a float (3.4e38)");
  return *v;
}

double beatAt(const std::string& s, const Line& at) {
  if (s == "end") return kShowEndBeat;
  auto v = number(s);
  if (!v) at.fail("'" + s + "' is not a beat (a number, a fraction or \"end\")");
  if (*v < 0 || *v > 600) at.fail("beat " + s + " lies outside 0 .. 600");
  return *v;
}

struct Span {
  double from = 0, to = 0;
};

// "A .. B", "A..B" or "all"; returns the tokens it used.
size_t spanAt(const std::vector<std::string>& t, const Span* section, Span& out, const Line& at) {
  if (t[0] == "all") {
    if (!section) at.fail("\"all\" needs a section with a span, such as [name: 64 .. 96]");
    out = *section;
    return 1;
  }
  // The one-token form needs text on both sides of the dots, so "64.." and "..96" fall through to
  // the error.
  if (auto dots = t[0].find(".."); dots != std::string::npos && dots > 0 && dots + 2 < t[0].size()) {
    out = {beatAt(t[0].substr(0, dots), at), beatAt(t[0].substr(dots + 2), at)};
    return 1;
  }
  if (t.size() >= 3 && t[1] == "..") {
    out = {beatAt(t[0], at), beatAt(t[2], at)};
    return 3;
  }
  at.fail("a clip starts with its span: \"A .. B\" in beats, or \"all\"");
}

// group ":" (name | "quoted name") ["[k]"]  or  group ":#" n
std::pair<int32_t, int32_t> slotAt(const std::string& s, const Line& at) {
  const auto colon = s.find(':');
  if (colon == std::string::npos) at.fail("'" + s + "' is not a slot (group:name)");
  const std::string group = s.substr(0, colon);
  int32_t g = -1;
  for (int32_t i = 0; i < timeline::nfx; ++i)
    if (timeline::groupName(i) == group) g = i;
  if (g < 0) at.fail("unknown group '" + group + "' (global, modular, fraktal or eleje)");
  const auto& names = timeline::allfx_p()[static_cast<size_t>(g)].second;
  std::string rest = s.substr(colon + 1);
  // "#n" addresses a slot directly by index, with no name lookup.
  if (rest.size() > 1 && rest[0] == '#') {
    auto n = wholeNumber(rest.substr(1), 63);
    if (!n) at.fail("'" + rest + "' is not a slot number 0 to 63");
    return {g, *n};
  }
  std::optional<int> index;
  if (!rest.empty() && rest.back() == ']') {
    const auto open = rest.rfind('[');
    // Takes the text between the last '[' and the closing ']'. A name that occurs three times is
    // written name[0] to name[2].
    auto k = open == std::string::npos ? std::nullopt : wholeNumber(rest.substr(open + 1, rest.size() - open - 2), 63);
    if (!k) at.fail("'" + rest + "': the index in [ ] is a whole number from 0 to 63");
    index = *k;
    rest = rest.substr(0, open);
  }
  std::string name = rest;
  // Surrounding quotes are dropped, which lets a name contain blanks.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  if (name.empty()) at.fail("'" + s + "' names no slot");
  std::vector<int32_t> found;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) found.push_back(static_cast<int32_t>(i));
  if (found.empty()) at.fail("'" + name + "' is no slot of " + group);
  if (!index) {
    if (found.size() > 1)
      at.fail("'" + name + "' names " + std::to_string(found.size()) + " slots of " + group + ": write " + name +
              "[0] .. " + name + "[" + std::to_string(found.size() - 1) + "]");
    return {g, found[0]};
  }
  if (static_cast<size_t>(*index) >= found.size())
    at.fail("'" + name + "' names only " + std::to_string(found.size()) + " slots of " + group);
  return {g, found[static_cast<size_t>(*index)]};
}

// The settings of one clip from its shape terms.
std::array<float, 16> shapeAt(const std::vector<std::string>& t, size_t i, const Span& span, const Line& at) {
  std::array<float, 16> s{};
  std::set<std::string> seen;
  // Taken from the rounded millisecond times, so a ramp's speed follows the clip's real length.
  // Beats 0 .. 4 give 2285 ms, so "ramp 0 1" gives a speed of about 0.438 per second.
  const double seconds = (beatMs(span.to) - beatMs(span.from)) * 0.001;
  double base = 0, speed = 0;
  std::optional<std::string> wave;
  double amp = 0, over = 1, phase = 0, duty = 0;
  bool envelope = false, dutyGiven = false;
  double every = 1, power = 1;
  auto once = [&](const std::string& k) {
    if (!seen.insert(k).second) at.fail("'" + k + "' twice in one clip");
  };
  while (i < t.size()) {
    const std::string k = t[i++];
    once(k);
    if (k == "const") {
      base += numberAt(t, i++, "const's value", at);
    } else if (k == "ramp") {
      if (seen.count("speed")) at.fail("'ramp' sets the speed: not with 'speed'");
      const double a = numberAt(t, i++, "ramp's start value", at), b = numberAt(t, i++, "ramp's end value", at);
      if (seconds <= 0) at.fail("'ramp' needs a span of positive length");
      base += a;
      // The start value is added to the base like const, and the rise is spread over the span's
      // seconds.
      speed = (b - a) / seconds;
    } else if (k == "speed") {
      if (seen.count("ramp")) at.fail("'ramp' sets the speed: not with 'speed'");
      speed = numberAt(t, i++, "speed's value", at);
    } else if (k == "accel") {
      s[2] = static_cast<float>(numberAt(t, i++, "accel's value", at));
    } else if (k == "sine" || k == "sawdown" || k == "sawup" || k == "pulse") {
      if (wave) at.fail("one waveform a clip: '" + *wave + "' and '" + k + "'");
      wave = k;
      amp = numberAt(t, i++, k + "'s amplitude", at);
      // Must be positive because it is stored as a logarithm below.
      if (!(amp > 0)) at.fail(k + "'s amplitude must be above 0");
    } else if (k == "over") {
      over = numberAt(t, i++, "'over' (beats a cycle)", at);
      if (!(over > 0)) at.fail("'over' wants a number of beats above 0");
    } else if (k == "phase") {
      phase = numberAt(t, i++, "phase", at);
    } else if (k == "duty") {
      duty = numberAt(t, i++, "duty", at);
      if (!(duty > 0 && duty <= 1)) at.fail("duty lies in (0, 1]");
      dutyGiven = true;
    } else if (k == "beat") {
      s[12] += static_cast<float>(numberAt(t, i++, "beat's weight", at));
      envelope = true;
    } else if (k == "flash") {
      const double w = numberAt(t, i++, "flash's height", at);
      base += w;
      // A flash raises the base by its height and takes the same amount off the beat weight.
      s[12] -= static_cast<float>(w);
      envelope = true;
    } else if (k == "noisy") {
      s[13] = static_cast<float>(numberAt(t, i++, "noisy's weight", at));
      envelope = true;
    } else if (k == "every") {
      every = numberAt(t, i++, "'every' (beats an envelope period)", at);
      const double l = std::log2(every);
      // Only powers of two from 2^-6 to 2^12 pass. Every 4 has log2 = 2 and is kept, every 3 is
      // refused, and zero or negative values are refused too.
      if (!(every > 0) || l != std::round(l) || l < -6 || l > 12)
        at.fail("'every' wants a power of two of beats from 1/64 to 4096, got " + t[i - 1]);
    } else if (k == "pow") {
      power = numberAt(t, i++, "pow", at);
      if (!(power > 0) || power > 64) at.fail("pow lies in (0, 64]");
    } else {
      at.fail("unknown shape '" + k +
              "' (const, ramp, speed, accel, sine, sawdown, sawup, pulse, over, phase, duty, beat, flash, noisy, "
              "every, pow)");
    }
  }
  // These rules need the whole clip, so they run after all terms are read, and the order of terms
  // on a line does not matter.
  if ((seen.count("over") || seen.count("phase")) && !wave) at.fail("'over' and 'phase' belong to a waveform");
  if (dutyGiven && wave != "pulse") at.fail("'duty' belongs to 'pulse'");
  if (wave == "pulse" && !dutyGiven) at.fail("'pulse' needs 'duty D'");
  if ((seen.count("every") || seen.count("pow")) && !envelope) at.fail("'every' and 'pow' belong to beat, flash or noisy");
  if (!(std::fabs(base) <= kFloatMax))
    at.fail("the clip's value at its start lies beyond the range of a float (3.4e38)");
  if (!(std::fabs(speed) <= kFloatMax)) at.fail("the clip's speed lies beyond the range of a float (3.4e38)");
  s[0] = static_cast<float>(base);
  s[1] = static_cast<float>(speed);
  if (wave) {
    s[4] = static_cast<float>(std::log(amp));
    // The logarithm of cycles per second: the beat rate divided by the beats in one cycle.
    s[5] = static_cast<float>(std::log(timeline::beatspersec / over));
    s[6] = static_cast<float>(phase);
    // Each waveform stores its own fixed negative code in s[7], while a pulse stores its duty
    // there, which lies in (0, 1].
    s[7] = *wave == "sine" ? -0.5f : *wave == "sawdown" ? -0.6f : *wave == "sawup" ? -0.9f : static_cast<float>(duty);
  }
  if (envelope) {
    s[14] = static_cast<float>(power - 1.0);
    // The default pow 1 stores 0 in s[14]; every 4 stores -2/3.25, about -0.615, in s[15].
    s[15] = static_cast<float>(-std::log2(every) / 3.25);
  }
  // Float sums such as beat minus flash can still overflow even though each term was bounded.
  for (float v : s)
    if (!std::isfinite(v)) at.fail("the clip's weights add up beyond the range of a float (3.4e38)");
  return s;
}

// The shortest text that reads back as v.
std::string floatText(float v) {
  char buf[64];
  // Shortest text that from_chars reads back as the same float; 64 characters are more than
  // enough.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, p);
}

}  // namespace

// Converts beats to milliseconds at 105 beats a minute, floored, so beat 1 is 571 ms. The 1e-9
// stops an exact result, such as 4000 ms for beat 7, from flooring to 3999 through rounding error.
int32_t beatMs(double b) { return static_cast<int32_t>(std::floor(b * 60000.0 / 105.0 + 1e-9)); }

std::vector<CompiledClip> compile(const std::string& text, const std::string& fileName) {
  // The key makes iteration follow start, end, group and slot, and lets a repeated key be found.
  std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, CompiledClip> clips;
  Span section;
  bool sectionHasSpan = false;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    const Line at{fileName, number};
    const auto t = tokenize(raw, at);
    if (t.empty()) continue;
    if (t[0].front() == '[') {
      // [name] or [name: A .. B]
      std::string all;
      // Words are rejoined with single spaces, so "[chorus: 64 .. 96]" gives the name before the
      // colon and " 64 .. 96" after it.
      for (const auto& w : t) all += (all.empty() ? "" : " ") + w;
      if (all.back() != ']') at.fail("a section header ends with ']'");
      const std::string inner = all.substr(1, all.size() - 2);
      const auto colon = inner.find(':');
      // Every header resets the section span, so "all" after a header without a span fails.
      sectionHasSpan = false;
      if (colon == std::string::npos) continue;
      std::string spanText = inner.substr(colon + 1);
      const auto dots = spanText.find("..");
      if (dots == std::string::npos) at.fail("a section's span is \"A .. B\"");
      auto trim = [](std::string s) {
        while (!s.empty() && s.front() == ' ') s.erase(s.begin());
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
      };
      Span sp{beatAt(trim(spanText.substr(0, dots)), at), beatAt(trim(spanText.substr(dots + 2)), at)};
      if (!(sp.from < sp.to)) at.fail("a section's span must run forwards");
      section = sp;
      sectionHasSpan = true;
      continue;
    }
    Span span;
    size_t used = spanAt(t, sectionHasSpan ? &section : nullptr, span, at);
    if (!(span.from < span.to)) at.fail("the span must run forwards (A .. B with A < B)");
    // "each P until C": the span again every P beats while it starts before beat C.
    double each = 0, until = span.from;
    if (used < t.size() && t[used] == "each") {
      each = numberAt(t, used + 1, "'each' (beats between repeats)", at);
      // Repeats start at least one span length apart, so the copies never overlap.
      if (!(each >= span.to - span.from)) at.fail("'each' must be at least the span's length");
      if (used + 3 >= t.size() || t[used + 2] != "until") at.fail("'each P' goes on with 'until C'");
      until = beatAt(t[used + 3], at);
      used += 4;
    }
    if (used >= t.size()) at.fail("the clip names no slot");
    const auto [g, x] = slotAt(t[used], at);
    // The clips the line makes, counted before any is made: one, or one for each start before C.
    const double count = each > 0 && until > span.from ? std::ceil((until - span.from) / each) : 1;
    if (count > kMostClips)
      at.fail("the repeat would make " + (count < 1e12 ? std::to_string(static_cast<int64_t>(count)) : "over 10^12") +
              " clips, more than a show can use (" + std::to_string(kMostClips) + ")");
    // Checked before any clip is built, so an oversized repeat is refused without spending memory
    // on it.
    if (static_cast<double>(clips.size()) + count > kMostClips)
      at.fail("the score would make more than " + std::to_string(kMostClips) + " clips, more than a show can use");
    for (int k = 0;; ++k) {
      const Span sk{span.from + k * each, span.to + k * each};
      // The first copy is always made, and later ones only while they start before until.
      if (k > 0 && !(sk.from < until)) break;
      if (sk.to > 600) at.fail("a repeat runs past beat 600");
      // Shapes are recomputed for each copy, because millisecond rounding can change a copy's
      // length by one and with it a ramp's speed.
      CompiledClip c{beatMs(sk.from), beatMs(sk.to), g, x, shapeAt(t, used + 1, sk, at), number};
      const auto key = std::tuple{c.start, c.end, c.group, c.slot};
      // Spans that are equal after rounding to milliseconds count as the same.
      if (auto it = clips.find(key); it != clips.end())
        at.fail("the same span and slot as line " + std::to_string(it->second.line));
      clips.emplace(key, c);
      if (each == 0) break;
    }
  }
  std::vector<CompiledClip> out;
  for (auto& [k, c] : clips) out.push_back(c);
  return out;
}

std::string clipsText(const std::vector<CompiledClip>& clips) {
  std::string s = "fromList [";
  for (size_t i = 0; i < clips.size(); ++i) {
    const auto& c = clips[i];
    // Entries are separated by a comma and a newline; an empty list gives just the opening and
    // closing brackets on two lines.
    s += i ? ",\n " : "\n ";
    s += "(" + timeline::showClip(c.clip()) + ",\n  array (0,15) [";
    // Each clip carries all 16 settings as (index,value) pairs in index order.
    for (int k = 0; k < 16; ++k) s += (k ? "," : "") + std::string("(") + std::to_string(k) + "," + floatText(c.settings[k]) + ")";
    s += "])";
  }
  s += "\n]\n";
  return s;
}

}  // namespace score
