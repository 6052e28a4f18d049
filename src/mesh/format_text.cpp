/*
 * The run-time half of the format-text parser: Unicode letter tests backed by the C library's
 * UTF-8 locale, the error message, and entry points that parse a text, turn items into byte sizes
 * and offsets, and allocate an empty vertex array.
 */
#include "mesh/format_text.hpp"

#include <locale.h>
#include <wctype.h>

#include "base/failure.hpp"

namespace mesh {

namespace fmt_detail {

namespace {
// Unicode character classes come from the C library's UTF-8 locale; without one,
// only ASCII letters and digits count.
locale_t utf8Locale() {
  // The locale is made once, on first use; if newlocale fails it is null and every non-ASCII test
  // answers false.
  static const locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return l;
  }();
  return loc;
}
}  // namespace

bool runtimeIsLetter(char32_t c) {
  locale_t loc = utf8Locale();
  // Surrogates are refused, and this includes the 0xDC80–0xDCFF values that decodeAt gives stray
  // bytes.
  if (!loc || (c >= 0xD800 && c < 0xE000)) return false;
  return iswalpha_l(static_cast<wint_t>(c), loc) != 0;
}

bool runtimeIsLetterOrDigit(char32_t c) {
  locale_t loc = utf8Locale();
  if (!loc || (c >= 0xD800 && c < 0xE000)) return false;
  return iswalnum_l(static_cast<wint_t>(c), loc) != 0;
}

std::string stopMessage(std::string_view text, const ParseStop& s) {
  std::string m;
  if (!text.empty()) m += "\"" + std::string(text) + "\" ";
  m += "(line " + std::to_string(s.line) + ", column " + std::to_string(s.column) + "):\nunexpected ";
  if (s.atEnd)
    m += "end of input";
  else
    m += "\"" + std::string(text.substr(s.charBegin, s.charLen)) + "\"";
  if (s.expecting) m += std::string("\nexpecting ") + s.expecting;
  return m;
}

}  // namespace fmt_detail

FormatParse tryParseAType(std::string_view text) {
  FormatParse r;
  const fmt_detail::ParseStop stop = fmt_detail::parseCore(text, [&](const fmt_detail::RawItem& it) {
    AType t{it.kind, it.unit, std::string(text.substr(it.nameBegin, it.nameLen))};
    r.items.emplace_back(std::move(t), it.count);
  });
  if (stop.failed) {
    // Items emitted before the failure are dropped, so a failed parse never returns a partial
    // list.
    r.items.clear();
    r.error = fmt_detail::stopMessage(text, stop);
    return r;
  }
  r.ok = true;
  return r;
}

std::vector<ATypeItem> parseAType(std::string_view text) {
  FormatParse r = tryParseAType(text);
  if (!r.ok) base::errorCall(r.error);
  return std::move(r.items);
}

Format fromATypeList(const std::vector<ATypeItem>& items) {
  Format f;
  f.reserve(items.size());
  int32_t run = 0;
  for (const auto& [t, count] : items) {
    // Offsets accumulate: "v3n3t2@0" gives sizes 12, 12, 8 at offsets 0, 12, 24.
    f.push_back(Ar{t, 4 * count, run});
    run += 4 * count;
  }
  return f;
}

VtxAr newEmptyVtxAr(std::string_view text, int32_t n) {
  Format f = fromATypeList(parseAType(text));
  VtxAr va;
  va.stride = formatStride(f);
  va.nvtx = n;
  va.stuff = shareFormat(std::move(f));
  va.arptr = newBuffer(va.byteSize());
  return va;
}

}  // namespace mesh
