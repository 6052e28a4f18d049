/*
 * Implements the vertex-array record's accessors, buffer allocation, range packing, attribute
 * lookup and text forms. makeVtxAr derives the packed per-mode arrays from the element map it is
 * given. The show functions build record-style text and take a precedence that decides when a
 * value is parenthesised.
 */
#include "mesh/vtxar.hpp"

#include <cinttypes>
#include <cstdio>

#include "base/failure.hpp"
#include "mesh/format_text.hpp"

namespace mesh {

// Only the field that matters for the kind is compared: two AColor types are equal even when their
// unit or name fields differ.
bool operator==(const AType& a, const AType& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == AKind::ATexCoord) return a.unit == b.unit;
  if (a.kind == AKind::AAttrib) return a.name == b.name;
  return true;
}

bool operator==(const Ar& a, const Ar& b) {
  return a.typ == b.typ && a.sizeof_ == b.sizeof_ && a.offset == b.offset;
}

Buffer newBuffer(std::int64_t bytes) {
  if (bytes < 0) bytes = 0;
  // make_shared of an array value-initialises it, so the block is zero-filled.
  return std::make_shared<std::byte[]>(static_cast<std::size_t>(bytes));
}

namespace {
const Format& emptyFormat() {
  static const Format f;
  return f;
}
const ElemMap& emptyElemMap() {
  static const ElemMap m;
  return m;
}
const ElemsPMap& emptyElemsPMap() {
  static const ElemsPMap m;
  return m;
}
}  // namespace

// An unset handle reads as a static empty value, so callers never have to test these pointers for
// null.
const Format& VtxAr::format() const { return stuff ? *stuff : emptyFormat(); }
const ElemMap& VtxAr::elemMap() const { return elems ? *elems : emptyElemMap(); }
const ElemsPMap& VtxAr::elemsPMap() const { return elems_p ? *elems_p : emptyElemsPMap(); }

std::int64_t VtxAr::byteSize() const {
  if (stride <= 0 || nvtx <= 0) return 0;
  // Widened before multiplying: stride 32 and nvtx 24 give 768, and large counts cannot overflow
  // 32 bits.
  return static_cast<std::int64_t>(stride) * nvtx;
}

// Parallel first and count arrays, as glMultiDrawArrays takes them; an empty list gives zero-entry
// arrays and primcnt 0.
Elems_p toElems_p(const std::vector<Elem>& es) {
  const std::size_t n = es.size();
  auto firsts = std::make_shared<GLint[]>(n);
  auto counts = std::make_shared<GLsizei[]>(n);
  for (std::size_t i = 0; i < n; ++i) {
    firsts[i] = es[i].first;
    counts[i] = es[i].count;
  }
  return Elems_p{std::move(firsts), std::move(counts), static_cast<int32_t>(n)};
}

ElemsPMap toElemsPMap(const ElemMap& m) {
  ElemsPMap out;
  for (const auto& [mode, list] : m) out.emplace(mode, toElems_p(list));
  return out;
}

std::shared_ptr<const Format> shareFormat(Format f) { return std::make_shared<const Format>(std::move(f)); }
std::shared_ptr<const ElemMap> shareElems(ElemMap m) { return std::make_shared<const ElemMap>(std::move(m)); }
std::shared_ptr<const ElemsPMap> shareElemsP(ElemsPMap m) {
  return std::make_shared<const ElemsPMap>(std::move(m));
}

VtxAr makeVtxAr(Buffer buf, int32_t stride, int32_t nvtx, std::shared_ptr<const Format> stuff, ElemMap elems) {
  VtxAr va;
  va.arptr = std::move(buf);
  va.stride = stride;
  va.nvtx = nvtx;
  va.stuff = std::move(stuff);
  // elems_p is packed from elems before elems is moved into its shared handle; swapping the two
  // lines would pack a moved-from map.
  va.elems_p = shareElemsP(toElemsPMap(elems));
  va.elems = shareElems(std::move(elems));
  return va;
}

const std::shared_ptr<const Format>& v3n3() { return FixedFormat<"v3n3">::format(); }
const std::shared_ptr<const Format>& v3n3t2_0() { return FixedFormat<"v3n3t2@0">::format(); }

// For the v3n3t2@0 layout, the texture coordinate at offset 24, 8 bytes long, gives 32.
int32_t formatStride(const Format& f) { return f.empty() ? 0 : f.back().offset + f.back().sizeof_; }

const Ar* findAttr(const Format& f, AKind kind) {
  for (const Ar& a : f)
    if (a.typ.kind == kind) return &a;
  return nullptr;
}

void failFromJust() { base::patternFail("VertexArrays/VtxArTH:96:0-20", "function fromJust"); }

const Ar& requireAttr(const Format& f, AKind kind) {
  const Ar* a = findAttr(f, kind);
  if (!a) failFromJust();
  return *a;
}

// ---- text forms ----

std::string showInt(int32_t v, int prec) {
  std::string s = std::to_string(v);
  // Negative numbers are parenthesised only above precedence 6: -1 shows as (-1) as an argument
  // (prec 11) and as -1 in a record field (prec 0).
  if (v < 0 && prec > 6) return "(" + s + ")";
  return s;
}

std::string showAType(const AType& t, int prec) {
  std::string s;
  switch (t.kind) {
    case AKind::AVertex: return "AVertex";
    case AKind::AColor: return "AColor";
    case AKind::ANormal: return "ANormal";
    case AKind::ASecColor: return "ASecColor";
    // Only the two kinds that carry an argument can be wrapped; the nullary names return before
    // the precedence test.
    case AKind::ATexCoord: s = "ATexCoord " + showInt(t.unit, 11); break;
    case AKind::AAttrib: {
      s = "AAttrib \"";
      for (char c : t.name) {
        // Quotes and backslashes are escaped, so the name a"b shows as "a\"b".
        if (c == '"' || c == '\\') s += '\\';
        s += c;
      }
      s += '"';
      break;
    }
  }
  return prec > 10 ? "(" + s + ")" : s;
}

namespace {
std::string wrapRecord(std::string s, int prec) { return prec > 10 ? "(" + s + ")" : s; }
}  // namespace

std::string showAr(const Ar& a, int prec) {
  return wrapRecord("Ar {typ = " + showAType(a.typ, 0) + ", sizeof = " + showInt(a.sizeof_, 0) +
                        ", offset = " + showInt(a.offset, 0) + "}",
                    prec);
}

std::string showFormat(const Format& f) {
  std::string s = "[";
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (i) s += ',';
    s += showAr(f[i]);
  }
  return s + "]";
}

std::string showElem(const Elem& e, int prec) {
  return wrapRecord("Elem {first = " + showInt(e.first, 0) + ", count = " + showInt(e.count, 0) + "}", prec);
}

std::string showAddress(const void* p) {
  char buf[32];
  // At least eight zero-padded hex digits after 0x; longer addresses print in full.
  std::snprintf(buf, sizeof buf, "0x%08" PRIxPTR, reinterpret_cast<std::uintptr_t>(p));
  return buf;
}

std::string showElems_p(const Elems_p& e, int prec) {
  return wrapRecord("Elems' {first' = " + showAddress(e.first_p.get()) + ", count' = " +
                        showAddress(e.count_p.get()) + ", primcnt = " + showInt(e.primcnt, 0) + "}",
                    prec);
}

std::string showModeName(GLenum mode) {
  static const char* const names[] = {"Points",    "Lines",         "LineLoop",    "LineStrip", "Triangles",
                                      "TriangleStrip", "TriangleFan", "Quads", "QuadStrip", "Polygon"};
  // GL numbers its primitive modes 0 through 9 in this order, so the mode indexes the table
  // directly; any other value prints as, for example, Mode 10.
  if (mode < 10) return names[mode];
  return "Mode " + std::to_string(mode);
}

std::string showElemMap(const ElemMap& m) {
  // Pairs and elements are joined with commas and no spaces.
  std::string s = "fromList [";
  bool firstPair = true;
  for (const auto& [mode, list] : m) {
    if (!firstPair) s += ',';
    firstPair = false;
    s += "(" + showModeName(mode) + ",[";
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i) s += ',';
      s += showElem(list[i]);
    }
    s += "])";
  }
  return s + "]";
}

std::string showElemsPMap(const ElemsPMap& m) {
  std::string s = "fromList [";
  bool firstPair = true;
  for (const auto& [mode, e] : m) {
    if (!firstPair) s += ',';
    firstPair = false;
    s += "(" + showModeName(mode) + "," + showElems_p(e) + ")";
  }
  return s + "]";
}

std::string showVtxAr(const VtxAr& va, int prec) {
  return wrapRecord("VtxAr {arptr = " + showAddress(va.arptr.get()) + ", stride = " + showInt(va.stride, 0) +
                        ", nvtx = " + showInt(va.nvtx, 0) + ", stuff = " + showFormat(va.format()) +
                        ", elems = " + showElemMap(va.elemMap()) + ", elems' = " + showElemsPMap(va.elemsPMap()) +
                        "}",
                    prec);
}

}  // namespace mesh
