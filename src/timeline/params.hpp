// Names of the control-value groups and their slots. Only the number of named
// groups (nfx, in engine.hpp) matters to the running program; the names document
// which parameter each slot drives.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace timeline {

inline constexpr const char* kReserved = "r-r-r-reserved!";
inline constexpr const char* kUnusedGroup = "unused";

// The listed slot names of groups 0 to 3 (64, 24, 32 and 56 of them).
const std::vector<std::string>& fx0_names();
const std::vector<std::string>& fx1_names();
const std::vector<std::string>& fx2_names();
const std::vector<std::string>& fx3_names();

// The named groups in group order: (group name, listed slot names).
const std::vector<std::pair<std::string, std::vector<std::string>>>& allfx_p();

// Name of group g: the listed name for 0..3, "unused" for every other group.
std::string groupName(int32_t g);
// Name of slot s of group g: the listed name, "r-r-r-reserved!" past the list.
std::string slotName(int32_t g, int32_t s);

}  // namespace timeline
