// Light-shader drivers: each reads light controls of the "global" group, places and
// colours the lights, optionally draws markers at them, makes its program current and
// uploads the lights as uniforms. Light positions are points: (x, y, z, 1) .* camera,
// w dropped.
//
// Control slots (group 0): 40..43 light 1 turn, tilt, distance, falloff (raw); 44..47 the
// same for light 2; 48..50 light 1 hue, saturation, lightness, 52..54 light 2's, 56..59
// the ambient hue, saturation, lightness and strength (these mapped by v * 0.5 + 0.5).
// A light at turn t, tilt u and distance value e sits at (0, 0, 4 e^e) turned about x by
// u pi/2 and then about y by t pi.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "math/vec.hpp"

namespace fx {

// The uniforms of a three-light program ("flatshading", "flatshading_lyuk").
struct FlatLights {
  std::array<Vec3, 3> lights{};   // "lights[]"
  std::array<Vec3, 3> colors{};   // "colors[]"
  std::array<float, 3> falloff{};  // "falloff[]", each plus 1
  Vec3 ambient{};                 // "ambient", RGB times strength
};
// The uniforms of a two-light reflecting program ("refmap").
struct RefmapLights {
  std::array<Vec3, 2> lights{};
  std::array<Vec3, 2> colors{};
  std::array<float, 2> falloff{};
  int32_t unit = 0;  // "refmap"
  Vec3 eyevec{};    // "eyevec"
};
// Where the optional markers go: white lines from the origin to `lines`, then
// points of the given colours.
struct LightMarkers {
  std::array<Vec3, 2> lines{};
  std::array<Vec3, 4> points{};
  std::array<Vec3, 4> colors{};
  int npoints = 0;
};

// ---- pure forms: the control lists as read (geometry raw, colours and ambient raw too;
// the mapping happens here). Wrong lengths fail with the do-bind failure of that read.

// The light at turn t, tilt u, distance value e, before mirror and camera.
Vec3 lightPoint(float t, float u, float e);

struct FlatInputs {
  std::span<const float> geometry;  // slots 40..47
  std::span<const float> colours;   // slots 48..55
  std::span<const float> ambient;   // slots 56..59
};

// flatshading'sh: lights 1 and 2 from the controls, light 3 given; all three mirrored
// componentwise, then through the camera.
FlatLights flatLights(const FlatInputs& in, const Mat4& camera, Vec3 mirror, Vec3 p3, Vec3 c3, float f3,
                      LightMarkers* markers = nullptr);
// flatshading''': light 1 from the controls (its turns and the camera multiplied first),
// lights 2 and 3 given, nothing mirrored; slots 44..46 and 52..54 only place a marker.
FlatLights flatLights2(const FlatInputs& in, const Mat4& camera, Vec3 p2, Vec3 c2, float f2, Vec3 p3, Vec3 c3,
                       float f3, LightMarkers* markers = nullptr);
// refmap': lights 1 and 2 from slots 40..55 (turns and camera multiplied first), the eye
// through the camera.
RefmapLights refmapLights(std::span<const float> geometry, std::span<const float> colours, const Mat4& camera,
                          Vec3 eye, int32_t unit, LightMarkers* markers = nullptr);

// ---- GL: markers with program 0, then the program and its uniforms (each location
// looked up right before its upload). The program stays current.
void drawLightMarkers(const LightMarkers& m);
void uploadFlatLights(std::string_view program, const FlatLights& l);
void uploadRefmapLights(std::string_view program, const RefmapLights& l);

// ---- the drivers

void flatshading_sh(std::string_view shaderName, bool showLights, const Mat4& camera, Vec3 mirror,
                    Vec3 light3Position, Vec3 light3Colour, float light3Falloff);
void flatshading_p(bool showLights, const Mat4& camera, Vec3 mirror, Vec3 light3Position, Vec3 light3Colour,
                   float light3Falloff);
void flatshading(bool showLights, const Mat4& camera);
void flatshading_caleid(bool showLights, const Mat4& camera, Vec3 mirror);

void flatshading_ppp(std::string_view name, bool showLights, const Mat4& camera, Vec3 light2Position,
                     Vec3 light2Colour, float light2Falloff, Vec3 light3Position, Vec3 light3Colour,
                     float light3Falloff);
void flatshading_pp(bool showLights, const Mat4& camera, Vec3 light2Position, Vec3 light2Colour,
                    float light2Falloff, Vec3 light3Position, Vec3 light3Colour, float light3Falloff);

void refmap_p(std::string_view name, bool showLights, const Mat4& camera, Vec3 eye, int32_t reflectionUnit);
void refmap(bool showLights, const Mat4& camera, Vec3 eye, int32_t reflectionUnit);

}  // namespace fx
