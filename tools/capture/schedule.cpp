#include "schedule.hpp"

namespace capture {

namespace {
struct Range {
  int lo, hi;  // lo <= beat < hi
  const char* name;
};
// The beat schedule of the show.
constexpr Range kSchedule[] = {
    {64, 96, "alienkocka_az_elejen"}, {96, 128, "modular_az_elejen"}, {136, 176, "fraktalkocka_kiallas"},
    {176, 208, "kiallas1"},           {208, 272, "zuzda1"},           {272, 332, "kiallas2"},
    {336, 440, "zuzda2"},             {440, 456, "vegevan"},
};
}  // namespace

std::string sceneAt(int beat) {
  for (const Range& r : kSchedule)
    if (r.lo <= beat && beat < r.hi) return r.name;
  return "";
}

}  // namespace capture
