// The two knot scenes of the show.
//
//   modular_az_elejen  beats 96..127: knot 0 (knot 1 in every bar with remainder 1 mod
//                      4) turned in 4-D by the "modular" controls, lit by "flatshading"
//                      with two coloured lights that the director places.
//   cso_novekszik      beats 176..207: knots 1..4 in turn, one per bar, reflecting the
//                      cube map through "refmap", growing along the knot during the first
//                      four fifths of each bar.
//
// Each scene first works out its plan from the clock, the controls and its arguments
// (pure, testable without GL), then draws it.
#pragma once
#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "knots/records.hpp"
#include "math/vec.hpp"
#include "mesh/vtxar.hpp"

namespace knots {

// ---- where the control-list reads are named when a list has another length

inline constexpr const char* kGrowingControlsSite = "Effects/Modular:347:2-36";
inline constexpr const char* kOpeningCustomSite = "Effects/Modular:406:2-13";
inline constexpr const char* kOpeningControlsSite = "Effects/Modular:412:2-48";
inline constexpr const char* kOpeningCameraSite = "Effects/Modular:417:2-62";

// The list's first N values; a list of any other length fails as a bind at `where`
// (base::doBindFail).
template <std::size_t N>
std::array<float, N> bindExactly(std::span<const float> values, const char* where);

// ---- the growing tube

// floor of x * p (as a float), held within 0 .. p.
int32_t grownStrips(int32_t p, float x);
// va with the strip count of its one packed range set to grownStrips(primcnt, x); the
// range arrays are shared. An element map without exactly one entry fails.
mesh::VtxAr vaCsoNovekszikHekk(const mesh::VtxAr& va, float x);

struct GrowingPlan {
  int32_t bar = 0;                    // whole bars of four beats
  int32_t knot = 1;                   // 1 + bar mod 4
  float a = 0, b = 0, c = 0;          // 4-D turn
  float radius = 0.05f;               // 0.05 exp(thickness)
  std::array<float, 9> camera{};      // [0, c1 + s c2 ...], s = +1 on even bars, -1 on odd
  std::pair<float, float> nearFar{};  // the camera's near and far planes
  float growth = 0;                   // 1.25 frac(bar position)
};
// ms the music time, bar its whole bars (toolkit rounding), modular the eight values of
// group 1 slots 0..7, cam1 and cam2 group 0 slots 8..15 and 16..23.
GrowingPlan growingPlan(float ms, int32_t bar, std::span<const float, 8> modular, std::span<const float, 8> cam1,
                        std::span<const float, 8> cam2);

// Draws the growing tube with the cube map on texture unit 0.
void cso_novekszik(GLuint cubeMap);

// ---- the opening knot

struct OpeningPlan {
  int32_t beat = 0;
  int32_t bar = 0;
  int32_t knot = 0;                   // 1 when bar mod 4 = 1, else 0
  std::array<float, 9> camera{};      // global 7..15, the second negated from beat 112 on
  std::pair<float, float> nearFar{};  // the camera's near and far planes
  Vec3 position1{}, colour1{}, position2{}, colour2{};
  float falloff = 0;                  // the same for both lights
  float a = 0, b = 0, c = 0;
  float radius = 0.05f;
};
struct OpeningLights {
  float x1, y1;
  Vec4 colour1;
  float x2, y2;
  Vec4 colour2;
};
// doubleBeat the half-beat counter, ms the music time, custom global slots 60..62,
// modular group 1 slots 0..7, camera global slots 7..15.
OpeningPlan openingPlan(int32_t doubleBeat, float ms, const OpeningLights& lights, std::span<const float, 3> custom,
                        std::span<const float, 8> modular, std::span<const float, 9> camera);

void modular_az_elejen(float x1, float y1, Vec4 colour1, float x2, float y2, Vec4 colour2);
inline void modular_az_elejen(std::pair<float, float> p1, Vec4 colour1, std::pair<float, float> p2, Vec4 colour2) {
  modular_az_elejen(p1.first, p1.second, colour1, p2.first, p2.second, colour2);
}

// ---- cube-map state of the active texture unit

// Fixed-function cube-map texturing off.
void cubeMapDisable();
// The texture bound to the cube-map target.
struct CubeMapBinding {
  void set(GLuint texture) const;
  GLuint get() const;
};
inline constexpr CubeMapBinding cubeMapBinding{};

}  // namespace knots
