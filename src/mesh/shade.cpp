/*
 * Packs lights into the six-float layout that the shading kernel reads, and runs that kernel over
 * an array's normals. It then returns a record over the same buffer whose format labels the shaded
 * attribute as a colour.
 */
#include "mesh/shade.hpp"

#include <array>
#include <cstring>

#include "base/failure.hpp"
#include "mesh/kernels.hpp"

namespace mesh {

void pokeLight(void* p, const Light& l) {
  const float f[6] = {l.light_pos.x, l.light_pos.y, l.light_pos.z, l.light_col.x, l.light_col.y, l.light_col.z};
  std::memcpy(p, f, sizeof f);
}
void pokeLightByteOff(void* p, std::ptrdiff_t off, const Light& l) {
  pokeLight(static_cast<unsigned char*>(p) + off, l);
}
// Element i starts at byte 24 i, so light 2 fills floats 12 to 17 of lightBlock.
void pokeLightElemOff(void* p, std::ptrdiff_t i, const Light& l) { pokeLightByteOff(p, i * kLightSize, l); }

Light peekLight(const void*) { base::errorCall("peeking of Light is not implemented"); }
Light peekLightByteOff(const void*, std::ptrdiff_t) { base::errorCall("peeking of Light is not implemented"); }
Light peekLightElemOff(const void*, std::ptrdiff_t) { base::errorCall("peeking of Light is not implemented"); }

VtxAr vaShadeInPlace(const std::vector<Light>& lights, Vec4 ambient, const VtxAr& va) {
  const Ar& n = requireAttr(va.format(), AKind::ANormal);
  // The kernel reads and writes three floats at the normal: anything else would be
  // shaded past the attribute (or the buffer) and then not relabelled.
  if (n.sizeof_ != 12) base::errorCall("vaShadeInPlace: only Vec3 is allowed");

  std::array<float, 4> amb{};
  poke(amb.data(), ambient);
  // Six floats per light, filled in list order; an empty list gives an empty block and a light
  // count of 0.
  std::vector<float> lightBlock(6 * lights.size());
  for (std::size_t i = 0; i < lights.size(); ++i)
    pokeLightElemOff(lightBlock.data(), static_cast<std::ptrdiff_t>(i), lights[i]);

  float* nrm = reinterpret_cast<float*>(offsetPtr(va.bytes(), n.offset));
  va_shade_manylights(lightBlock.data(), static_cast<int32_t>(lights.size()), amb.data(), va.nvtx, nrm, va.stride,
                      nrm, va.stride);

  Format relabelled = va.format();
  for (Ar& a : relabelled)
    if (a.typ.kind == AKind::ANormal && a.sizeof_ == 12) a.typ = AType::color();
  // out shares va's buffer and ranges, while va itself still labels the now-shaded bytes as
  // normals.
  VtxAr out = va;
  out.stuff = shareFormat(std::move(relabelled));
  return out;
}

}  // namespace mesh
