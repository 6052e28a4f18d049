// The interleaved vertex array: one byte buffer of vertices, the attribute format
// that says where each attribute lies inside a vertex, and the vertex ranges to draw,
// grouped by primitive mode (and packed once for one multi-draw call per mode).
//
// Records are immutable values. The vertex buffer is shared by every record made
// over it and is released with the last holder; in-place operations write into it
// and every record over it sees the change. The format, the element maps and the
// packed range arrays are shared as well, so copying a record never allocates.
#pragma once
#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mesh {

// The kind of one attribute, in this order of alternatives.
enum class AKind : int32_t { AVertex, ATexCoord, AColor, AAttrib, ANormal, ASecColor };

struct AType {
  AKind kind = AKind::AVertex;
  int32_t unit = 0;  // ATexCoord: the texture unit
  std::string name;  // AAttrib: the attribute name

  static AType vertex() { return {AKind::AVertex, 0, {}}; }
  static AType texCoord(int32_t u) { return {AKind::ATexCoord, u, {}}; }
  static AType color() { return {AKind::AColor, 0, {}}; }
  static AType attrib(std::string n) { return {AKind::AAttrib, 0, std::move(n)}; }
  static AType normal() { return {AKind::ANormal, 0, {}}; }
  static AType secColor() { return {AKind::ASecColor, 0, {}}; }
};

// Same alternative and, for texture coordinates the same unit, for attributes the same name.
bool operator==(const AType& a, const AType& b);

// One attribute of a vertex format: its kind, its size in bytes (4 per float
// component) and its byte offset from the start of a vertex.
struct Ar {
  AType typ;
  int32_t sizeof_ = 0;
  int32_t offset = 0;
};
bool operator==(const Ar& a, const Ar& b);

// A vertex format: attributes in the order they lie in a vertex.
using Format = std::vector<Ar>;

// One vertex range drawn in one primitive mode (counted in vertices).
struct Elem {
  int32_t first = 0;
  int32_t count = 0;
};

// The ranges of one primitive mode packed for one multi-draw call. The arrays hold
// at least primcnt entries and are never written after they were filled.
struct Elems_p {
  std::shared_ptr<const GLint[]> first_p;
  std::shared_ptr<const GLsizei[]> count_p;
  int32_t primcnt = 0;
};

// Maps keyed by the GL primitive mode; walks visit the modes in ascending enum order.
using ElemMap = std::map<GLenum, std::vector<Elem>>;
using ElemsPMap = std::map<GLenum, Elems_p>;

// A vertex buffer: a heap block of bytes, shared by everything that holds it.
using Buffer = std::shared_ptr<std::byte[]>;
// base + offset, computed without pointer arithmetic so that an unset (null) buffer
// with no vertices stays well defined.
inline std::byte* offsetPtr(std::byte* base, std::int64_t offset) {
  return reinterpret_cast<std::byte*>(reinterpret_cast<std::uintptr_t>(base) + static_cast<std::uintptr_t>(offset));
}
// A new zero-filled buffer of `bytes` bytes (a negative size gives an empty block).
Buffer newBuffer(std::int64_t bytes);

struct VtxAr {
  Buffer arptr;
  int32_t stride = 0;  // bytes per vertex; may exceed the size of the attributes
  int32_t nvtx = 0;    // vertices in the buffer
  std::shared_ptr<const Format> stuff;
  std::shared_ptr<const ElemMap> elems;
  std::shared_ptr<const ElemsPMap> elems_p;

  std::byte* bytes() const { return arptr.get(); }
  const Format& format() const;         // empty when unset
  const ElemMap& elemMap() const;       // empty when unset
  const ElemsPMap& elemsPMap() const;   // empty when unset
  // stride x nvtx as a byte count (0 when either is not positive).
  std::int64_t byteSize() const;
};

// Packs the ranges of one primitive mode: two new arrays of exactly n entries.
Elems_p toElems_p(const std::vector<Elem>& es);
// toElems_p of every mode of a map.
ElemsPMap toElemsPMap(const ElemMap& m);

// Shared handles, for records built by hand.
std::shared_ptr<const Format> shareFormat(Format f);
std::shared_ptr<const ElemMap> shareElems(ElemMap m);
std::shared_ptr<const ElemsPMap> shareElemsP(ElemsPMap m);

// A record over a buffer, with its ranges packed from `elems`.
VtxAr makeVtxAr(Buffer buf, int32_t stride, int32_t nvtx, std::shared_ptr<const Format> stuff, ElemMap elems);

// The position-and-normal format (stride 24) and the same followed by texture
// coordinates of unit 0 (stride 32).
const std::shared_ptr<const Format>& v3n3();
const std::shared_ptr<const Format>& v3n3t2_0();
// The stride of a format: the end of its last attribute (0 when empty).
int32_t formatStride(const Format& f);

// The first attribute of a kind, in format order; nullptr when there is none.
const Ar* findAttr(const Format& f, AKind kind);
// The same, ending the process through the failed fromJust pattern when absent.
const Ar& requireAttr(const Format& f, AKind kind);
[[noreturn]] void failFromJust();

// Text forms. `prec` is the surrounding precedence: 0 at the top, in record fields
// and list or pair elements; 11 as the argument of an alternative.
std::string showInt(int32_t v, int prec);
std::string showAType(const AType& t, int prec = 0);
std::string showAr(const Ar& a, int prec = 0);
std::string showFormat(const Format& f);
std::string showElem(const Elem& e, int prec = 0);
std::string showElems_p(const Elems_p& e, int prec = 0);
std::string showModeName(GLenum mode);
std::string showElemMap(const ElemMap& m);      // "fromList [(Quads,[Elem {...}])]"
std::string showElemsPMap(const ElemsPMap& m);  // "fromList [(Quads,Elems' {...})]"
std::string showVtxAr(const VtxAr& va, int prec = 0);
std::string showAddress(const void* p);

}  // namespace mesh
