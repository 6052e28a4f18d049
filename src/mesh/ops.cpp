/*
 * Transforms, normalises, copies, replicates and joins interleaved vertex arrays. Each transform
 * checks its attribute with requireAttr and a size test, and turns the matrix into its 16-float
 * stored form. It then gives a kernel a pointer to the first vertex's attribute plus the stride,
 * as both source and destination, so the work happens in place. The copy and join functions copy
 * raw stride x nvtx bytes and rebuild the range maps with shifted first indices.
 */
#include "mesh/ops.hpp"

#include <array>
#include <cstring>
#include <limits>

#include "base/failure.hpp"
#include "mesh/kernels.hpp"

namespace mesh {

namespace {

// Start of attribute a in vertex 0; the kernels step from here by the array's stride to reach the
// same attribute in later vertices.
float* attrPtr(const VtxAr& va, const Ar& a) { return reinterpret_cast<float*>(offsetPtr(va.bytes(), a.offset)); }

// Ends the process if the format lacks the kind (through requireAttr), or if its first attribute
// of that kind is not exactly 12 bytes, three floats; op names the caller in the message.
const Ar& vec3Attr(const VtxAr& va, AKind kind, const char* op) {
  const Ar& a = requireAttr(va.format(), kind);
  if (a.sizeof_ != 12) base::errorCall(std::string(op) + ": only Vec3 is allowed");
  return a;
}

// vaAct4's work on a buffer laid out like va (positions and, if present, normals).
void act4At(const float* m, const VtxAr& va, std::byte* base) {
  const Format& f = va.format();
  const Ar& p = requireAttr(f, AKind::AVertex);
  float* pos = reinterpret_cast<float*>(offsetPtr(base, p.offset));
  if (const Ar* n = findAttr(f, AKind::ANormal)) {
    float* nrm = reinterpret_cast<float*>(offsetPtr(base, n->offset));
    // Positions and normals go through one kernel call, and the same pointers serve as source and
    // destination, so the transform happens in place at base.
    va_act4_on_v3n3(m, va.nvtx, pos, nrm, va.stride, pos, nrm, va.stride);
  } else {
    va_act4_on_v3(m, va.nvtx, pos, va.stride, pos, va.stride);
  }
}

// vaAct4's checks: a three-float position, and a normal (when there is one) of at
// least three floats, since the kernel reads and writes three floats there.
void checkAct4(const VtxAr& va) {
  vec3Attr(va, AKind::AVertex, "vaAct4");
  if (const Ar* n = findAttr(va.format(), AKind::ANormal); n && n->sizeof_ < 12)
    base::errorCall("vaAct4: only Vec3 is allowed");
}

// With d = 1 and no translation column this only scales: diag4(2, 1, 1, 1) doubles every x and
// leaves y and z alone.
Mat4 diag4(float a, float b, float c, float d) {
  return {{a, 0.0f, 0.0f, 0.0f}, {0.0f, b, 0.0f, 0.0f}, {0.0f, 0.0f, c, 0.0f}, {0.0f, 0.0f, 0.0f, d}};
}

}  // namespace

VtxAr vaAct4(const Mat4& m, const VtxAr& va) {
  checkAct4(va);
  const std::array<float, 16> img = stored(m);
  act4At(img.data(), va, va.bytes());
  return va;
}

VtxAr vaAct4v(const Mat4& m, const VtxAr& va) {
  const Ar& p = vec3Attr(va, AKind::AVertex, "vaAct4v");
  const std::array<float, 16> img = stored(m);
  float* pos = attrPtr(va, p);
  va_act4_on_v3(img.data(), va.nvtx, pos, va.stride, pos, va.stride);
  return va;
}

VtxAr vaAct4n(const Mat4& m, bool renormalise, const VtxAr& va) {
  const Ar& n = vec3Attr(va, AKind::ANormal, "vaAct4n");
  const std::array<float, 16> img = stored(m);
  float* nrm = attrPtr(va, n);
  va_act4_on_n3(img.data(), va.nvtx, nrm, va.stride, nrm, va.stride, renormalise ? 1 : 0);
  return va;
}

VtxAr vaNormalize(const VtxAr& va) {
  const Ar& n = vec3Attr(va, AKind::ANormal, "vaNormalize");
  float* nrm = attrPtr(va, n);
  va_normalize_n3(va.nvtx, nrm, va.stride, nrm, va.stride);
  return va;
}

VtxAr vaTranslate(Vec3 v, const VtxAr& va) { return vaAct4v(m4_translate(v), va); }

VtxAr vaRotate(float angle, Vec3 axis, const VtxAr& va) { return vaAct4(m4_rotate(angle, axis), va); }

VtxAr vaScale(Vec3 s, const VtxAr& va) {
  // The normal takes the reciprocal scale so it stays perpendicular to the scaled surface: with s
  // = (2, 1, 1) the normal (1, 1, 0) of tangent (1, -1, 0) becomes (0.5, 1, 0), and the stretched
  // tangent (2, -1, 0) still meets it at a right angle.
  const VtxAr a = vaAct4v(diag4(s.x, s.y, s.z, 1.0f), va);
  return vaAct4n(diag4(1.0f / s.x, 1.0f / s.y, 1.0f / s.z, 1.0f), true, a);
}

VtxAr vaScale_p(Vec3 s, const VtxAr& va) {
  const VtxAr a = vaAct4v(diag4(s.x, s.y, s.z, 1.0f), va);
  return vaAct4n(diag4(s.x, s.y, s.z, 1.0f), false, a);
}

VtxAr vaScaleNormals(Vec3 s, const VtxAr& va) { return vaAct4n(diag4(s.x, s.y, s.z, 1.0f), false, va); }

// ---- copies ----

VtxAr vaCopy(const VtxAr& va) {
  const std::int64_t size = va.byteSize();
  VtxAr c = va;
  // Only the buffer is new: c keeps va's shared format and range maps, and the block receives va's
  // bytes; an empty array skips the memcpy.
  c.arptr = newBuffer(size);
  if (size > 0) std::memcpy(c.arptr.get(), va.bytes(), static_cast<std::size_t>(size));
  return c;
}

void vaCopyAct4Into(const Mat4& m, const VtxAr& src, std::byte* dst) {
  // Checked before anything is written, so a rejected format leaves dst untouched.
  checkAct4(src);
  const std::int64_t size = src.byteSize();
  if (size > 0) std::memcpy(dst, src.bytes(), static_cast<std::size_t>(size));
  const std::array<float, 16> img = stored(m);
  act4At(img.data(), src, dst);
}

ElemMap replicateElems(int32_t n, int32_t step, const ElemMap& elems) {
  // The offsets 0, step, 2 step, ... that stay inside the 32-bit range, at most n of them.
  std::vector<int32_t> offsets;
  // Stopping at the first out-of-range offset keeps the copies contiguous: with n = 3 and step =
  // 24 the offsets are 0, 24 and 48.
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t off = i * static_cast<std::int64_t>(step);
    if (off > std::numeric_limits<int32_t>::max() || off < std::numeric_limits<int32_t>::min()) break;
    offsets.push_back(static_cast<int32_t>(off));
  }
  ElemMap out;
  for (const auto& [mode, list] : elems) {
    std::vector<Elem>& dst = out[mode];
    dst.reserve(list.size() * offsets.size());
    // Copies form the outer loop, so [{0, 24}] becomes [{0, 24}, {24, 24}, {48, 24}] for those
    // offsets; the sum is taken in unsigned arithmetic, so it wraps instead of overflowing.
    for (int32_t off : offsets)
      for (const Elem& e : list)
        dst.push_back(Elem{static_cast<int32_t>(static_cast<uint32_t>(e.first) + static_cast<uint32_t>(off)),
                           e.count});
  }
  return out;
}

VtxAr vaConcat(const std::vector<VtxAr>& arrays) {
  static const char* const kMessage = "composing vtx arrays with different specs is not allowed";
  if (arrays.empty()) base::errorCall(kMessage);
  const VtxAr& a0 = arrays.front();
  for (const VtxAr& a : arrays)
    if (!(a.format() == a0.format())) base::errorCall(kMessage);
  // Every input is laid out with the first input's stride: a different stride would
  // read past a smaller input's buffer or misplace a larger input's vertices.
  for (const VtxAr& a : arrays)
    if (a.stride != a0.stride) base::errorCall(kMessage);

  std::int64_t total = 0, bytes = 0;
  for (const VtxAr& a : arrays) {
    total += a.nvtx;
    bytes += a.byteSize();
  }

  Buffer buf = newBuffer(bytes);
  ElemMap merged;
  // Vertices before the current input: with inputs of 24 and 96 vertices, the second input's
  // ranges are shifted by 24.
  uint32_t base = 0;
  std::int64_t byteAt = 0;
  for (const VtxAr& a : arrays) {
    for (const auto& [mode, list] : a.elemMap()) {
      std::vector<Elem> shifted;
      shifted.reserve(list.size());
      for (const Elem& e : list)
        shifted.push_back(Elem{static_cast<int32_t>(static_cast<uint32_t>(e.first) + base), e.count});
      std::vector<Elem>& dst = merged[mode];
      dst.insert(dst.begin(), shifted.begin(), shifted.end());
    }
    const std::int64_t size = a.byteSize();
    // The inputs' bytes lie end to end in list order, matching the shift given to their ranges.
    if (size > 0) std::memcpy(offsetPtr(buf.get(), byteAt), a.bytes(), static_cast<std::size_t>(size));
    byteAt += size;
    base += static_cast<uint32_t>(a.nvtx);
  }
  return makeVtxAr(std::move(buf), a0.stride, static_cast<int32_t>(total), a0.stuff, std::move(merged));
}

}  // namespace mesh
