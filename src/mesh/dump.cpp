/*
 * Renders a vertex array as text: a header with vertex count and stride, then the format and
 * element map lines, then optionally each vertex's floats read from its raw bytes. showFloat
 * builds each number from the shortest round-trip scientific digits of std::to_chars and chooses
 * plain or exponent notation by the decimal exponent.
 */
#include "mesh/dump.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iostream>

namespace mesh {

std::string showFloat(float v) {
  if (std::isnan(v)) return "NaN";
  // Recursing on the magnitude lets negative zero print as "-0.0" and negative infinity as
  // "-Infinity".
  if (std::signbit(v)) return "-" + showFloat(-v);
  if (std::isinf(v)) return "Infinity";
  std::string digits;
  int e = 0;  // v = 0.d1 d2 ... dn x 10^e
  if (v == 0.0f) {
    digits = "0";
  } else {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string sci(buf, res.ptr);  // d[.ddd]e[+-]xx
    const std::size_t ePos = sci.find('e');
    for (std::size_t i = 0; i < ePos; ++i)
      if (sci[i] != '.') digits += sci[i];
    // For example, 1234.5 gives "1.2345e+03", so digits "12345" and e = 4, which prints "1234.5";
    // 0.05 gives e = -1, which prints "5.0e-2".
    e = std::stoi(sci.substr(ePos + 1)) + 1;
  }
  if (e >= 0 && e <= 7) {
    if (e == 0) return "0." + digits;
    std::string whole = digits.substr(0, std::min<std::size_t>(digits.size(), static_cast<std::size_t>(e)));
    while (whole.size() < static_cast<std::size_t>(e)) whole += '0';
    const std::string rest = digits.size() > static_cast<std::size_t>(e) ? digits.substr(e) : "0";
    return whole + "." + rest;
  }
  const std::string rest = digits.size() > 1 ? digits.substr(1) : "0";
  return digits.substr(0, 1) + "." + rest + "e" + std::to_string(e - 1);
}

std::string vaDumpText(const VtxAr& va, bool vertices) {
  std::string s = "nvtx = " + std::to_string(va.nvtx) + " ; stride = " + std::to_string(va.stride) + "\n";
  s += showFormat(va.format()) + "\n";
  s += showElemMap(va.elemMap()) + "\n";
  if (vertices) {
    // One line per vertex, even when the vertex holds no floats (an empty format: "[]").
    const int32_t perVertex = va.stride > 0 ? va.stride / 4 : 0;
    for (int32_t i = 0; i < va.nvtx; ++i) {
      s += '[';
      for (int32_t k = 0; k < perVertex; ++k) {
        float f;
        // The offset is computed in 64 bits so nvtx times stride cannot overflow int32, and memcpy
        // reads floats at any alignment.
        std::memcpy(&f, offsetPtr(va.bytes(), static_cast<std::int64_t>(i) * va.stride + 4 * k), sizeof f);
        if (k) s += ',';
        s += showFloat(f);
      }
      s += "]\n";
    }
  }
  return s;
}

void vaPrint(const VtxAr& va, bool vertices) { std::cout << vaDumpText(va, vertices) << std::flush; }

}  // namespace mesh
