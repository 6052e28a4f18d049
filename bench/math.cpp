// Cost of the per-frame matrix work: Mat4 products, vector times Mat4, and points and
// normals through a 4x4 transform. The fractal cube alone does about 4,000 products and
// 30,000 vertex transforms a frame; FrameEquivalent runs exactly that mix.
#include <benchmark/benchmark.h>

#include <vector>

#include "math/vec.hpp"

namespace {

std::vector<Mat4> someMatrices(int n) {
  std::vector<Mat4> ms;
  for (int i = 0; i < n; ++i)
    ms.push_back(m4_rotate(0.01f * i, normalize(Vec3{1.0f, 0.5f * i, 2.0f})) *
                 m4_translate({0.1f * i, -0.2f, 0.3f}));
  return ms;
}

void Mat4Product(benchmark::State& state) {
  const auto ms = someMatrices(64);
  Mat4 acc = idmtx<Mat4>();
  std::size_t i = 0;
  for (auto _ : state) {
    acc = acc * ms[i++ & 63];
    benchmark::DoNotOptimize(acc);
  }
}
BENCHMARK(Mat4Product);

void Vec4TimesMat4(benchmark::State& state) {
  const auto ms = someMatrices(64);
  Vec4 v{0.3f, -1.2f, 2.5f, 1.0f};
  std::size_t i = 0;
  for (auto _ : state) {
    v = v * ms[i++ & 63];
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(Vec4TimesMat4);

void PointThroughMat4(benchmark::State& state) {
  const auto ms = someMatrices(64);
  Vec3 p{0.3f, -1.2f, 2.5f};
  std::size_t i = 0;
  for (auto _ : state) {
    p = act4(ms[i++ & 63], p);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(PointThroughMat4);

void NormalThroughMat4(benchmark::State& state) {
  const auto ms = someMatrices(64);
  Normal3 n = mkNormal3({0.3f, -1.2f, 2.5f});
  std::size_t i = 0;
  for (auto _ : state) {
    n = act4(ms[i++ & 63], n);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(NormalThroughMat4);

void M4Rotate(benchmark::State& state) {
  float a = 0.1f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m4_rotate(a, vecy));
    a += 0.001f;
  }
}
BENCHMARK(M4Rotate);

// 4,000 Mat4 products + 30,000 vertex transforms (each vertex a point and its normal): one
// frame's worth of the fractal cube.
void FrameEquivalent(benchmark::State& state) {
  const auto ms = someMatrices(64);
  std::vector<Vec3> pts(30000);
  std::vector<Normal3> nrm(30000);
  for (int i = 0; i < 30000; ++i) {
    pts[i] = Vec3{0.001f * i, 1.0f - 0.002f * i, 0.5f};
    nrm[i] = mkNormal3({1.0f, 0.001f * i, -0.5f});
  }
  for (auto _ : state) {
    Mat4 acc = idmtx<Mat4>();
    for (int i = 0; i < 4000; ++i) {
      acc = ms[i & 63] * acc;
      benchmark::DoNotOptimize(acc);
    }
    for (int i = 0; i < 30000; ++i) {
      const Mat4& m = ms[i & 63];
      benchmark::DoNotOptimize(act4(m, pts[i]));
      benchmark::DoNotOptimize(act4(m, nrm[i]));
    }
  }
}
BENCHMARK(FrameEquivalent)->Unit(benchmark::kMicrosecond);

}  // namespace
