/*
 * Parses the capture tool's arguments into Options and gives each requested moment a time, a file
 * name and a label. parseOptions reads the arguments once, splitting --name=value forms, and
 * passes each value to a range-checked reader (wholeIn, decimalIn, split). The first bad argument
 * stops parsing and becomes the error text. --beats moments go straight into Options, while --ms
 * moments wait in a side list that is appended at the end. frameTimes does not depend on parsing:
 * it derives the warm-up frame timestamps that lead up to one moment.
 */
#include "options.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace capture {

namespace {

constexpr int kMaxBeat = 600;         // the last beat of the beat table
constexpr long long kMaxMs = 9999999;  // seven digits in the file name
constexpr int kMaxSide = 8192;

// A whole decimal number, digits only, within [lo, hi].
std::optional<long long> wholeIn(const std::string& s, long long lo, long long hi) {
  // The 12-character cap keeps v below 10^12, so the loop's accumulation cannot overflow long
  // long. Empty strings, signs and spaces are refused.
  if (s.empty() || s.size() > 12) return std::nullopt;
  long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

// A finite decimal number (digits with at most one point) within [lo, hi].
std::optional<double> decimalIn(const std::string& s, double lo, double hi) {
  if (s.empty() || s.size() > 20) return std::nullopt;
  int points = 0, digits = 0;
  for (char c : s) {
    if (c == '.') ++points;
    else if (c >= '0' && c <= '9') ++digits;
    else return std::nullopt;
  }
  // A lone "." has no digit and fails here. "5." and ".5" pass, and strtod reads them as 5 and
  // 0.5.
  if (points > 1 || digits == 0) return std::nullopt;
  // The character check has already ruled out signs, exponents and hex forms, so strtod only ever
  // sees plain decimals.
  double v = std::strtod(s.c_str(), nullptr);
  if (!std::isfinite(v) || v < lo || v > hi) return std::nullopt;
  return v;
}

// Splits at every separator and keeps empty pieces: "a::b" gives {"a", "", "b"} and "" gives one
// empty piece. Callers detect malformed input by counting the parts.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    size_t at = s.find(sep, from);
    out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

std::string addBeats(Options& o, const std::string& v) {
  auto parts = split(v, ':');
  // Two parts mean A:B with a step of 1. "64:72:2" gives three parts.
  if (parts.size() != 2 && parts.size() != 3) return "--beats wants A:B:STEP, got '" + v + "'";
  auto a = wholeIn(parts[0], 0, kMaxBeat), b = wholeIn(parts[1], 0, kMaxBeat);
  // A STEP larger than B - A yields only beat A; for example 64:70:601 gives just 64.
  auto step = parts.size() == 3 ? wholeIn(parts[2], 1, kMaxBeat + 1) : std::optional<long long>(1);
  if (!a || !b || !step) return "--beats wants A:B:STEP with beats 0 to 600 and STEP >= 1, got '" + v + "'";
  if (*a > *b) return "--beats range runs backwards: '" + v + "'";
  // Example: 64:72:4 appends beats 64, 68 and 72. B is included only when the step lands on it.
  // Pushed values never exceed 600, so the int cast is exact.
  for (long long x = *a; x <= *b; x += *step) o.moments.push_back({true, static_cast<int>(x), 0});
  return {};
}

std::string addMs(std::vector<Moment>& ms, const std::string& v) {
  // Every comma-separated piece must be a whole number. An empty piece, as in "1,,2" or a trailing
  // comma, fails wholeIn and rejects the whole option.
  for (const auto& part : split(v, ',')) {
    auto t = wholeIn(part, 0, kMaxMs);
    if (!t) return "--ms wants whole milliseconds 0 to 9999999 separated by commas, got '" + v + "'";
    ms.push_back({false, 0, *t});
  }
  return {};
}

}  // namespace

// Beats convert at 105 per minute: beat 64 lies at 64 * 60000 / 105 ≈ 36571.4 ms.
double Moment::timeMs() const { return isBeat ? beat * 60000.0 / 105.0 : static_cast<double>(ms); }

std::string Moment::fileName() const {
  // --ms parsing caps ms at seven digits and beats at 600, so either name fits easily in 48 bytes.
  char buf[48];
  if (isBeat) std::snprintf(buf, sizeof buf, "beat-%03d.png", beat);
  else std::snprintf(buf, sizeof buf, "ms-%07lld.png", ms);
  return buf;
}

std::string Moment::label() const {
  return isBeat ? "beat " + std::to_string(beat) : "ms " + std::to_string(ms);
}

const char* usage() {
  return "usage: modularis-capture [--beats A:B:STEP] [--ms T1,T2,...] [--warmup MS] [--fps N] [--size WxH]\n"
         "                         [--out DIR] [--sheet FILE] [--check-finite] [--profile] [--repeat N]\n"
         "Run it from the demo directory. Renders each moment offscreen after MS milliseconds of frames\n"
         "at N frames per second (default 1000 ms at 60) and writes beat-064.png / ms-0036571.png under DIR.\n"
         "--profile runs each moment N times (--repeat, default 3) and reports per frame the render thread's\n"
         "CPU time, the wall time to glFinish and its heap allocations (operator new calls, the GL driver's too).\n";
}

// Arguments are read left to right. Repeating a value option overwrites the earlier value, except
// --beats and --ms, which accumulate.
Parsed parseOptions(const std::vector<std::string>& args) {
  Parsed p;
  Options& o = p.options;
  std::vector<Moment> msMoments;
  // fail returns a copy of p with the error set, so options parsed before the bad argument come
  // back with it.
  auto fail = [&](std::string e) {
    p.error = std::move(e);
    return p;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i], value;
    bool inlineValue = false;
    // Only arguments that start with -- get the name=value split, so "-h=1" stays one word and is
    // reported as unknown.
    if (a.rfind("--", 0) == 0) {
      if (auto eq = a.find('='); eq != std::string::npos) {
        value = a.substr(eq + 1);
        a = a.substr(0, eq);
        inlineValue = true;
      }
    }
    // Without an inline value, takeValue consumes the next argument and advances the outer index.
    // "--out --profile" therefore makes "--profile" the folder name.
    auto takeValue = [&]() -> std::optional<std::string> {
      if (inlineValue) return value;
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    auto flag = [&](bool& f) -> std::string {
      // Forms such as --profile=1 are rejected rather than ignored.
      if (inlineValue) return a + " takes no value";
      f = true;
      return {};
    };
    std::string err;
    if (a == "--check-finite") err = flag(o.checkFinite);
    else if (a == "--profile") err = flag(o.profile);
    else if (a == "--help" || a == "-h") err = flag(o.help);
    else if (a == "--beats" || a == "--ms" || a == "--warmup" || a == "--fps" || a == "--size" || a == "--out" ||
             a == "--sheet" || a == "--repeat") {
      auto v = takeValue();
      if (!v) return fail(a + " needs a value");
      if (a == "--beats") err = addBeats(o, *v);
      else if (a == "--ms") err = addMs(msMoments, *v);
      else if (a == "--warmup") {
        auto w = decimalIn(*v, 0.0, 600000.0);
        if (!w) err = "--warmup wants milliseconds 0 to 600000, got '" + *v + "'";
        else o.warmupMs = *w;
      } else if (a == "--fps") {
        auto f = decimalIn(*v, 1.0, 1000.0);
        if (!f) err = "--fps wants a rate from 1 to 1000, got '" + *v + "'";
        else o.fps = *f;
      } else if (a == "--size") {
        auto wh = split(*v, 'x');
        std::optional<long long> w, h;
        // Exactly one lowercase x is accepted. "1280x720x2" and "1280X720" leave w and h empty and
        // fail.
        if (wh.size() == 2) w = wholeIn(wh[0], 1, kMaxSide), h = wholeIn(wh[1], 1, kMaxSide);
        if (!w || !h) err = "--size wants WxH with sides 1 to 8192, got '" + *v + "'";
        else o.width = static_cast<int>(*w), o.height = static_cast<int>(*h);
      } else if (a == "--out") {
        // An empty value can reach here only as an inline "--out=".
        if (v->empty()) err = "--out needs a folder";
        else o.outDir = *v;
      } else if (a == "--sheet") {
        if (v->empty()) err = "--sheet needs a file name";
        else o.sheet = *v;
      } else if (a == "--repeat") {
        auto r = wholeIn(*v, 1, 1000);
        if (!r) err = "--repeat wants a count from 1 to 1000, got '" + *v + "'";
        else o.repeat = static_cast<int>(*r);
      }
    } else {
      // args[i] is quoted instead of a, so the message shows any =value exactly as typed.
      err = "unknown option '" + args[i] + "'";
    }
    if (!err.empty()) return fail(err);
  }
  // Because --ms times wait in msMoments until this point, they never interleave with beats, even
  // when --ms comes first on the command line.
  o.moments.insert(o.moments.end(), msMoments.begin(), msMoments.end());
  // --help on its own succeeds without any moments; every other run needs at least one.
  if (o.moments.empty() && !o.help) return fail("no moments: give --beats A:B:STEP or --ms T1,T2,...");
  return p;
}

// Example: moment 50 ms, warm-up 1000 ms at 50 fps. The period is 20 ms and n = 50, but only k = 1
// and 2 give t ≥ 0, so the result is {10, 30, 50}.
std::vector<float> frameTimes(double momentMs, double warmupMs, double fps) {
  const double period = 1000.0 / fps;
  // The 1e-9 makes an exact multiple, such as 1000 ms at 60 fps, still count as 60 frames if the
  // division lands a hair below 60.
  const long long n = static_cast<long long>(std::floor(warmupMs / period + 1e-9));
  std::vector<float> out;
  out.reserve(static_cast<size_t>(n) + 1);
  // Counting k downwards emits the times in ascending order, oldest first.
  for (long long k = n; k >= 1; --k) {
    double t = momentMs - static_cast<double>(k) * period;
    if (t >= 0.0) out.push_back(static_cast<float>(t));
  }
  out.push_back(static_cast<float>(momentMs));
  return out;
}

}  // namespace capture
