/*
 * Gives the slot names of the four effect groups, looked up by group index and slot index. Each
 * name list is a function-local static built on its first call. allfx_p pairs each group name with
 * a copy of its list, in the order 0 global, 1 modular, 2 fraktal, 3 eleje. groupName and slotName
 * look groups up by index and fall back to kUnusedGroup or kReserved outside the lists.
 */
#include "timeline/params.hpp"

namespace timeline {

namespace {
// Takes the vector by value and returns it with `times` copies of name appended; callers pass an
// empty one, so repeat({}, ".", 9) is nine dots.
std::vector<std::string> repeat(std::vector<std::string> v, const char* name, int times) {
  for (int i = 0; i < times; ++i) v.emplace_back(name);
  return v;
}
// Joins the parts in order, so a name's slot index is its position across all the parts together.
std::vector<std::string> cat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}
}  // namespace

// All 64 slots of group 0 are named here, four per row of the initializer.
const std::vector<std::string>& fx0_names() {
  static const std::vector<std::string> names = {
      "(time.dilation)", "luke.force-factor", "luke.w/da.force.radius1", "luke.w/da.force.radius2",
      "hatter.zoom", "hatter.fade", "mobius.befordul", "(camera.horizon)",
      "camera.rot.vertaxis", "camera.rot.updown", "camera.distance", "camera.fov",
      "camera.tgt.x", "camera.tgt.y", "camera.tgt.z", "camera.roll",
      "camera2.rot.vertaxis", "camera2.rot.updown", "camera2.distance", "camera2.fov",
      "camera2.tgt.x", "camera2.tgt.y", "camera2.tgt.z", "camera2.roll",
      "camera3.rot.vertaxis", "camera3.rot.updown", "camera3.distance", "camera3.fov",
      "camera3.tgt.x", "camera3.tgt.y", "camera3.tgt.z", "camera3.roll",
      "color1.hue", "color1.saturation", "color1.lightness", "color1.alpha",
      "color2.hue", "color2.saturation", "color2.lightness", "color2.alpha",
      "light1.vrot", "light1.updown", "light1.distance", "light1.falloff",
      "light2.vrot", "light2.updown", "light2.distance", "light2.falloff",
      "light1.hue", "light1.saturation", "light1.lightness", "(light1.alpha)",
      "light2.hue", "light2.saturation", "light2.lightness", "(light2.alpha)",
      "ambient.hue", "ambient.saturation", "ambient.lightness", "ambient.alpha",
      "custom.1", "custom.2", "custom.3", "custom.4"};
  return names;
}

const std::vector<std::string>& fx1_names() {
  // Group 1 names only 24 slots, so slotName gives kReserved from slot 24 onwards.
  static const std::vector<std::string> names = {
      "4d.rot.a", "4d.rot.b", "4d.rot.c", "----", "start", "stop", "thickness", "caps.on/off",
      "count1", "count2", "(count3)", "(count4)", "------", "------", "take.uv", "epsilon",
      "U.1", "V.1", "U.2", "V.2", "U.3", "V.3", "U.4", "V.4"};
  return names;
}

const std::vector<std::string>& fx2_names() {
  // Group 2 names 32 slots, 7 + 9 + 4 + 4 + 2 + 6, so "buborek.benasag.1" sits at slot 24.
  static const std::vector<std::string> names = cat({
      {"csavar", "willow1", "willow2", "rnd1", "rnd2", "rnd3", "scaling"},
      repeat({}, ".", 9),
      {"fenycol.h", "fenycol.s", "fenycol.l", "fenycol.?"},
      repeat({}, ".", 4),
      {"buborek.benasag.1", "buborek.benasag.2"},
      repeat({}, ".", 6),
  });
  return names;
}

const std::vector<std::string>& fx3_names() {
  // Group 3 names 56 slots; 4 + 4 + 2 + 6 come before the first five-name block, so "szor
  // gyakorisag" is slot 16.
  static const std::vector<std::string> names = cat({
      repeat({}, "szin1", 4),
      repeat({}, "szin2", 4),
      {"p1", "p2"},
      repeat({}, ".", 6),
      {"szor gyakorisag", "szor sokasag", "szor meret", "szor fade", "szor meret szoras"},
      repeat({}, ".", 3),
      {"paca gyakorisag", "paca sokasag", "paca meret", "paca fade", "paca meret szoras"},
      repeat({}, ".", 3),
      {"csik.black gyakorisag", "csik.black sokasag", "csik.black elettartam", "csik.black fade", "---"},
      repeat({}, ".", 3),
      {"csik.white gyakorisag", "csik.white sokasag", "csik.white elettartam", "csik.white fade", "---"},
      repeat({}, ".", 3),
      {"feher random villanas fade", "feher random villanas offset", "zaj random villanas fade",
       "zaj random villanas offset"},
      repeat({}, ".", 4),
  });
  return names;
}

const std::vector<std::pair<std::string, std::vector<std::string>>>& allfx_p() {
  // The order here is the group index that groupName and slotName use; each list is copied in when
  // this static is first built.
  static const std::vector<std::pair<std::string, std::vector<std::string>>> groups = {
      {"global", fx0_names()}, {"modular", fx1_names()}, {"fraktal", fx2_names()}, {"eleje", fx3_names()}};
  return groups;
}

std::string groupName(int32_t g) {
  const auto& groups = allfx_p();
  // Negative indices and indices of 4 or more fall back to kUnusedGroup.
  if (g >= 0 && static_cast<size_t>(g) < groups.size()) return groups[static_cast<size_t>(g)].first;
  return kUnusedGroup;
}

std::string slotName(int32_t g, int32_t s) {
  const auto& groups = allfx_p();
  // A slot past its group's list, such as slot 30 of group 1, gives kReserved, as do a bad group
  // index and a negative slot.
  if (g < 0 || static_cast<size_t>(g) >= groups.size() || s < 0) return kReserved;
  const auto& names = groups[static_cast<size_t>(g)].second;
  return static_cast<size_t>(s) < names.size() ? names[static_cast<size_t>(s)] : kReserved;
}

}  // namespace timeline
