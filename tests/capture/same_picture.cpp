// same_picture A.png B.png: status 0 when the two pictures have the same size and
// their pixels agree, allowing a rounding step (1 in 255) in at most 1 in 10000
// channel values; prints the differences otherwise. The software renderer was seen
// to round a few isolated pixels of a window differently from a framebuffer object.
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  int w = 0, h = 0, n = 0, w2 = 0, h2 = 0;
  unsigned char* a = stbi_load(argv[1], &w, &h, &n, 3);
  unsigned char* b = stbi_load(argv[2], &w2, &h2, &n, 3);
  if (!a || !b || w != w2 || h != h2) {
    std::printf("cannot compare %s (%dx%d) and %s (%dx%d)\n", argv[1], w, h, argv[2], w2, h2);
    return 1;
  }
  long differ = 0, worst = 0;
  const long total = static_cast<long>(w) * h * 3;
  for (long i = 0; i < total; ++i) {
    const long d = std::labs(static_cast<long>(a[i]) - b[i]);
    if (d) ++differ;
    if (d > worst) worst = d;
  }
  std::printf("%ld of %ld channel values differ, by at most %ld\n", differ, total, worst);
  return worst <= 1 && differ * 10000 <= total ? 0 : 1;
}
