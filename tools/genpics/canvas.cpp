/*
 * Implements the shared picture helpers: gradient lookup, wrapped bilinear sampling, a pool of
 * threads built for each call, separable box blur and byte quantisation. parallelTasks hands out
 * indices through an atomic counter to threads it starts and joins before returning. parallelRows
 * and boxBlur build on it, so every write of a call is complete when the call returns. Each task
 * writes only its own rows, line or pixels, and quantise's dither comes from a hash of position,
 * channel and seed.
 */
#include "canvas.hpp"

#include <sched.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "noise.hpp"

namespace genpics {

Rgb gradient(const std::vector<Rgb>& stops, float t) {
  if (stops.empty()) return {};
  if (stops.size() == 1) return stops[0];
  // Scales t to stop indices: with 5 stops, t = 0.6 gives f = 2.4, which blends stops 2 and 3 at
  // 0.4; t = 1 gives f = 4 and returns the last stop.
  float f = clamp01(t) * static_cast<float>(stops.size() - 1);
  size_t i = static_cast<size_t>(f);
  if (i >= stops.size() - 1) return stops.back();
  return mix(stops[i], stops[i + 1], f - static_cast<float>(i));
}

float Pic::sampleWrap(float x, float y, int ch) const {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.f;
  float fx = std::floor(x), fy = std::floor(y);
  float ax = x - fx, ay = y - fy;
  auto wrap = [](float f, int n) {
    // fmod keeps the sign of f, so -1 with n = 512 gives -1, which then becomes 511.
    long v = static_cast<long>(std::fmod(f, static_cast<float>(n)));  // |v| < n
    return static_cast<int>(v < 0 ? v + n : v);
  };
  int x0 = fx >= 0.f && fx < static_cast<float>(w) ? static_cast<int>(fx) : wrap(fx, w);
  int y0 = fy >= 0.f && fy < static_cast<float>(h) ? static_cast<int>(fy) : wrap(fy, h);
  // The right and lower neighbours wrap to 0 at the last column and row.
  int x1 = x0 + 1 == w ? 0 : x0 + 1, y1 = y0 + 1 == h ? 0 : y0 + 1;
  float a = px(x0, y0)[ch] + (px(x1, y0)[ch] - px(x0, y0)[ch]) * ax;
  float b = px(x0, y1)[ch] + (px(x1, y1)[ch] - px(x0, y1)[ch]) * ax;
  return a + (b - a) * ay;
}

int workerCount() {
  // GENPICS_THREADS overrides the count (the tests use it to show the bytes do not depend on it).
  if (const char* env = std::getenv("GENPICS_THREADS")) {
    int k = std::atoi(env);
    // Values outside 1 to 64 are ignored.
    if (k >= 1 && k <= 64) return k;
  }
  // The processors this process may run on (taskset, container limits), not all the machine has.
  unsigned n = 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) n = static_cast<unsigned>(CPU_COUNT(&set));
  if (n == 0) n = std::thread::hardware_concurrency();
  if (n == 0) n = 2;
  // Capped at 8 threads.
  return static_cast<int>(n > 8 ? 8 : n);
}

void parallelTasks(int n, const std::function<void(int)>& body) {
  if (n <= 0) return;
  std::atomic<int> next{0};
  auto worker = [&]() {
    // Each claim takes a fresh index, so each task runs exactly once.
    for (int i = next.fetch_add(1); i < n; i = next.fetch_add(1)) body(i);
  };
  int threads = std::min(workerCount(), n);
  std::vector<std::thread> pool;
  // The calling thread works too, so only threads - 1 extra threads start; joining before the
  // return keeps body and next alive for them.
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
}

void parallelRows(int h, const std::function<void(int)>& body) {
  // Bands of rows keep the task counter cheap.
  const int band = 8;
  // Ceiling division: h = 10 gives bands for rows 0 to 7 and 8 to 9.
  int bands = (h + band - 1) / band;
  parallelTasks(bands, [&](int b) {
    int end = std::min(h, (b + 1) * band);
    for (int y = b * band; y < end; ++y) body(y);
  });
}

namespace {

// One box-blur pass along a line of n samples spaced `stride` apart.
void blurLine(float* data, int n, size_t stride, int r, bool wrap, std::vector<float>& tmp) {
  tmp.resize(static_cast<size_t>(n));
  auto at = [&](int i) {
    if (wrap) {
      i %= n;
      if (i < 0) i += n;
    } else {
      i = i < 0 ? 0 : (i >= n ? n - 1 : i);
    }
    return data[static_cast<size_t>(i) * stride];
  };
  // The window sum for output 0 covers samples -r to r, read through at().
  double acc = 0.0;
  for (int i = -r; i <= r; ++i) acc += at(i);
  const double inv = 1.0 / (2 * r + 1);
  for (int i = 0; i < n; ++i) {
    tmp[static_cast<size_t>(i)] = static_cast<float>(acc * inv);
    // Slides the window one step: adds the sample that enters and drops the one that leaves.
    acc += at(i + r + 1) - at(i - r);
  }
  // Results are written back only at the end, because the sliding sum still reads original samples
  // ahead of i.
  for (int i = 0; i < n; ++i) data[static_cast<size_t>(i) * stride] = tmp[static_cast<size_t>(i)];
}

}  // namespace

void boxBlur(Pic& p, int radius, int passes, bool wrap) {
  if (radius <= 0) return;
  for (int pass = 0; pass < passes; ++pass) {
    // Rows, then columns; every line is independent of the others.
    parallelTasks(p.h * p.c, [&](int k) {
      // Scratch space for each thread, reused across tasks.
      thread_local std::vector<float> tmp;
      int y = k / p.c, ch = k % p.c;
      blurLine(&p.v[static_cast<size_t>(y) * p.w * p.c + ch], p.w, static_cast<size_t>(p.c), radius, wrap, tmp);
    });
    parallelTasks(p.w * p.c, [&](int k) {
      thread_local std::vector<float> tmp;
      int x = k / p.c, ch = k % p.c;
      blurLine(&p.v[static_cast<size_t>(x) * p.c + ch], p.h, static_cast<size_t>(p.w) * p.c, radius, wrap, tmp);
    });
  }
}

Bytes quantise(const Pic& p, bool dither, uint32_t seed) {
  Bytes b;
  b.w = p.w;
  b.h = p.h;
  b.c = p.c;
  b.v.resize(p.v.size());
  parallelRows(p.h, [&](int y) {
    for (int x = 0; x < p.w; ++x)
      for (int ch = 0; ch < p.c; ++ch) {
        size_t i = (static_cast<size_t>(y) * p.w + x) * p.c + ch;
        float v = p.v[i] * 255.f;
        if (dither) {
          uint32_t h = hash3(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + static_cast<uint32_t>(ch));
          // The difference of two uniform values gives triangular noise within one step.
          v += unit(h) - unit(hash32(h)) ;  // triangular noise in (-1, 1)
        }
        v = std::isnan(v) ? 0.f : v;
        v = v < 0.f ? 0.f : (v > 255.f ? 255.f : v);
        // Rounds to nearest; NaN was already mapped to 0 above.
        b.v[i] = static_cast<uint8_t>(v + 0.5f > 255.f ? 255 : static_cast<int>(v + 0.5f));
      }
  });
  return b;
}

}  // namespace genpics
