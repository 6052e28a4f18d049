/*
 * Walks every packed range of a vertex array and reads each drawn vertex's position and normal
 * straight from the raw bytes, returning a sentence about the first component that is infinite or
 * NaN, or about the first range or attribute that would read outside the buffer. describe, floats
 * and shortFormat only build the text of that sentence.
 */
#include "mesh/finite.hpp"

#include <cmath>
#include <cstring>

namespace mesh {

namespace {

std::string describe(const VtxAr& va) {
  int32_t ranges = 0;
  // Each mode's entry holds primcnt ranges, so the sum is the total number of ranges over all
  // modes.
  for (const auto& [mode, e] : va.elemsPMap()) ranges += e.primcnt;
  return "the vertex array of " + std::to_string(va.nvtx) + " vertices, format " + shortFormat(va.format()) +
         ", stride " + std::to_string(va.stride) + ", " + std::to_string(ranges) + " ranges";
}

std::string floats(const float* v, int n) {
  std::string s = "(";
  for (int i = 0; i < n; ++i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v[i]));
    s += (i ? ", " : "") + std::string(buf);
  }
  return s + ")";
}

}  // namespace

std::string shortFormat(const Format& f) {
  std::string s;
  for (const Ar& a : f) {
    // sizeof_ is a byte size of 4-byte floats, so a 12-byte attribute prints as "3".
    const std::string n = std::to_string(a.sizeof_ / 4);
    switch (a.typ.kind) {
      case AKind::AVertex: s += "v" + n; break;
      case AKind::ANormal: s += "n" + n; break;
      case AKind::AColor: s += "c" + n; break;
      case AKind::ASecColor: s += "s" + n; break;
      case AKind::ATexCoord: s += "t" + n + "@" + std::to_string(a.typ.unit); break;
      case AKind::AAttrib: s += "a" + n + "(" + a.typ.name + ")"; break;
    }
  }
  return s.empty() ? "(empty)" : s;
}

std::optional<std::string> firstNonFinite(const VtxAr& va) {
  struct Checked {
    const Ar* ar;
    const char* what;
    int comps;
  };
  Checked checked[2];
  int nChecked = 0;
  // Only positions and normals are checked, so two slots are enough; the component count comes
  // from the byte size.
  if (const Ar* p = findAttr(va.format(), AKind::AVertex)) checked[nChecked++] = {p, "position", p->sizeof_ / 4};
  if (const Ar* n = findAttr(va.format(), AKind::ANormal)) checked[nChecked++] = {n, "normal", n->sizeof_ / 4};
  const std::int64_t size = va.byteSize();
  for (const auto& [mode, e] : va.elemsPMap()) {
    for (int32_t r = 0; r < e.primcnt; ++r) {
      const std::int64_t first = e.first_p[r], count = e.count_p[r];
      // Ranges with a count of zero or less draw nothing, so they are skipped before the bounds
      // test.
      if (count <= 0) continue;
      // For example, first 8 with count 4 on 10 vertices ends at 12, which is more than 10, so it
      // is reported.
      if (first < 0 || first + count > va.nvtx)
        return describe(va) + ": the range (" + std::to_string(first) + ", " + std::to_string(count) +
               ") reaches outside its " + std::to_string(va.nvtx) + " vertices";
      for (std::int64_t v = first; v < first + count; ++v) {
        for (int c = 0; c < nChecked; ++c) {
          // Byte position of this attribute in vertex v: with stride 32 and offset 12, vertex 2
          // starts at 76.
          const std::int64_t at = v * va.stride + checked[c].ar->offset;
          const int comps = checked[c].comps;
          // comps is kept to 1–4 so that vals cannot overrun, and every byte read must lie inside
          // byteSize.
          if (comps < 1 || comps > 4 || at < 0 || at + 4 * comps > size)
            return describe(va) + ": the " + checked[c].what + " of vertex " + std::to_string(v) +
                   " lies outside the buffer";
          float vals[4];
          // Copying the bytes avoids assuming the buffer is aligned for floats.
          std::memcpy(vals, offsetPtr(va.bytes(), at), 4 * static_cast<size_t>(comps));
          for (int k = 0; k < comps; ++k)
            if (!std::isfinite(vals[k]))
              return describe(va) + ": non-finite " + checked[c].what + " " + floats(vals, comps) + " at vertex " +
                     std::to_string(v);
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace mesh
