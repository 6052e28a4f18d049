#include "blob/deform.hpp"

#include <cmath>
#include <cstring>
#include <string>

#include "base/failure.hpp"

namespace blob {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kFourPi = 12.56637061435916;

// The vertex count 3 * ntris in 32-bit arithmetic (wrapping as the kernels always did),
// checked against both buffers: each must hold `floats` floats per vertex.
int32_t vertexCount(const char* kernel, int32_t ntris, std::size_t srcSize, std::size_t dstSize, int floats) {
  const auto n = static_cast<int32_t>(3u * static_cast<uint32_t>(ntris));
  if (n <= 0) return 0;
  const std::size_t need = static_cast<std::size_t>(n) * static_cast<std::size_t>(floats);
  if (srcSize < need || dstSize < need)
    throw base::Failure(std::string(kernel) + ": " + std::to_string(n) + " vertices need " + std::to_string(need) +
                        " floats, the source holds " + std::to_string(srcSize) + " and the destination " +
                        std::to_string(dstSize));
  return n;
}

// The cross-section's turn and the winding at one position along the strip.
struct Turn {
  float ca, sa, cb, sb;
};

// The turns of one call. Strips repeat few distinct x values (every vertex of a column of
// the strip shares one), so a small table keyed by x's bits spares most sines and cosines;
// an entry holds exactly what the formulas give for that x.
class Bend {
 public:
  Bend(float L, float phase) : invL_(1.0 / static_cast<double>(L)), phase_(phase) {
    for (Slot& s : slots_) s.used = false;
  }

  const Turn& at(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    Slot& s = slots_[(bits * 2654435761u) >> (32 - kBits)];
    if (!s.used || s.bits != bits) {
      const double u = static_cast<double>(x) * invL_;
      const auto a = static_cast<float>(kPi * u + phase_);
      const auto b = static_cast<float>(kFourPi * u);
      s.turn = {std::cos(a), std::sin(a), std::cos(b), std::sin(b)};
      s.bits = bits;
      s.used = true;
    }
    return s.turn;
  }

 private:
  static constexpr int kBits = 10;
  struct Slot {
    bool used;
    uint32_t bits;
    Turn turn;
  };
  double invL_;
  double phase_;
  Slot slots_[1u << kBits];
};

// The turned cross-section: r (distance from the winding axis) and h (height).
struct Section {
  float r, h;
};
Section section(const Turn& t, float y, float z, float R) { return {(z * t.ca - y * t.sa) + R, t.sa * z + t.ca * y}; }

// The turned normal.
void turnNormal(const Turn& t, float nx, float ny, float nz, float* out) {
  const float m = t.ca * nz - t.sa * ny;
  out[0] = t.cb * nx + t.sb * m;
  out[1] = t.ca * ny + t.sa * nz;
  out[2] = t.sb * nx - t.cb * m;
}

float scaled(double k, float a, float b) { return static_cast<float>(k * a * b); }

// The frame of every kernel: checks the buffers, then hands each vertex's turn (found
// from the x at s[kX]), its source floats and its destination floats to `vertex`.
template <int kFloats, int kX, class Vertex>
void bendEach(const char* kernel, int32_t ntris, float L, std::span<const float> src, std::span<float> dst,
              float phase, Vertex&& vertex) {
  const int32_t n = vertexCount(kernel, ntris, src.size(), dst.size(), kFloats);
  if (n == 0) return;
  Bend bend(L, phase);
  const float* s = src.data();
  float* d = dst.data();
  for (int32_t k = 0; k < n; ++k, s += kFloats, d += kFloats) vertex(bend.at(s[kX]), s, d);
}

}  // namespace

void c_mobius_deform_NN(int32_t ntris, float L, std::span<const float> src, std::span<float> dst, float phase,
                        float R) {
  bendEach<6, 0>("c_mobius_deform_NN", ntris, L, src, dst, phase, [R](const Turn& t, const float* s, float* d) {
    const float y = s[1], z = s[2], nx = s[3], ny = s[4], nz = s[5];
    const Section c = section(t, y, z, R);
    d[0] = scaled(0.1, t.sb, c.r);
    d[1] = static_cast<float>(0.1 * c.h);
    d[2] = scaled(-0.1, t.cb, c.r);
    turnNormal(t, nx, ny, nz, d + 3);
  });
}

void c_mobius_deform_N(int32_t ntris, float L, std::span<const float> src, std::span<float> dst, float phase,
                       float R, float lx, float ly, float lz) {
  bendEach<6, 3>("c_mobius_deform_N", ntris, L, src, dst, phase, [&](const Turn& t, const float* s, float* d) {
    const float nx = s[0], ny = s[1], nz = s[2], y = s[4], z = s[5];
    const Section c = section(t, y, z, R);
    float nrm[3];
    turnNormal(t, nx, ny, nz, nrm);
    const float dot = (nrm[0] * lx + nrm[1] * ly) + nrm[2] * lz;
    const auto g = static_cast<float>(0.8 * (dot > 0.0f ? dot : 0.0f) + 0.2);  // NaN counts as 0
    d[0] = g;
    d[1] = g;
    d[2] = g;
    d[3] = scaled(0.3, t.sb, c.r);
    d[4] = static_cast<float>(0.3 * c.h);
    d[5] = scaled(-0.3, t.cb, c.r);
  });
}

void c_mobius_deform(int32_t ntris, float L, std::span<const float> src, std::span<float> dst, float phase, float R) {
  bendEach<3, 0>("c_mobius_deform", ntris, L, src, dst, phase, [R](const Turn& t, const float* s, float* d) {
    const float y = s[1], z = s[2];
    const Section c = section(t, y, z, R);
    d[0] = scaled(0.3, t.cb, c.r);
    d[1] = static_cast<float>(0.3 * c.h);
    d[2] = scaled(0.3, t.sb, c.r);
  });
}

}  // namespace blob
