// Float pictures, colour helpers and the row-parallel loop shared by every picture generator.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace genpics {

constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 6.28318530717959f;

struct Rgb {
  float r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(float k, Rgb a) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb mix(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
inline float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
inline float smoothstep(float e0, float e1, float x) {
  float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3.f - 2.f * t);
}
// Colour from a hex literal such as 0x1a2b3c.
inline Rgb hex(uint32_t v) {
  return {((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f};
}
// Piecewise-linear gradient through evenly spaced stops, t clamped to [0, 1].
Rgb gradient(const std::vector<Rgb>& stops, float t);
// Screen blend: lighten a by b.
inline Rgb screen(Rgb a, Rgb b) { return {1 - (1 - a.r) * (1 - b.r), 1 - (1 - a.g) * (1 - b.g), 1 - (1 - a.b) * (1 - b.b)}; }
// Filmic-ish soft clip that keeps highlights from flattening into pure white.
inline float softClip(float v) { return v <= 0.f ? 0.f : 1.f - std::exp(-v); }

// A picture with float channels, rows top to bottom (row 0 is texture coordinate t = 0).
struct Pic {
  int w = 0, h = 0, c = 0;
  std::vector<float> v;
  Pic() = default;
  Pic(int w_, int h_, int c_) : w(w_), h(h_), c(c_), v(static_cast<size_t>(w_) * h_ * c_, 0.f) {}
  float* px(int x, int y) { return &v[(static_cast<size_t>(y) * w + x) * c]; }
  const float* px(int x, int y) const { return &v[(static_cast<size_t>(y) * w + x) * c]; }
  void set(int x, int y, Rgb col) {
    float* p = px(x, y);
    p[0] = col.r;
    p[1] = col.g;
    p[2] = col.b;
  }
  Rgb get(int x, int y) const {
    const float* p = px(x, y);
    return {p[0], p[1], p[2]};
  }
  // Bilinear sample with wrap-around, coordinates in pixels.
  float sampleWrap(float x, float y, int ch) const;
};

// Runs body(y) for every row 0..h-1 on the tool's worker threads; rows are independent,
// so the result does not depend on how many threads run.
void parallelRows(int h, const std::function<void(int)>& body);
// Runs the tasks 0..n-1 on the worker threads, each task once.
void parallelTasks(int n, const std::function<void(int)>& body);
int workerCount();

// Separable box blur repeated `passes` times (three passes approximate a Gaussian);
// wrap = true treats the picture as a torus, otherwise edges are clamped.
void boxBlur(Pic& p, int radius, int passes, bool wrap);

// 8-bit picture as it goes into a file.
struct Bytes {
  int w = 0, h = 0, c = 0;
  std::vector<uint8_t> v;
};
// Quantises 0..1 floats to bytes; with dither a fixed hash adds under one step of noise
// to hide banding (the same bytes every run).
Bytes quantise(const Pic& p, bool dither, uint32_t seed);

}  // namespace genpics
