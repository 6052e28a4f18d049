// The two records of the fractal recursion: the read-only description of one node and
// the state threaded through the whole traversal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fractal/cube_dir.hpp"
#include "fractal/rnd.hpp"
#include "math/vec.hpp"
#include "mesh/vtxar.hpp"

namespace fractal {

struct KockaRead {
  CubeDir k_dir;            // the node's corner direction
  Mat4 k_trafo{};           // accumulated transform (identity at a root)
  Mat4 k_rotonly{};         // accumulated rotation (identity at a root)
  std::int32_t k_level = 1;     // 1 at a root
  std::int32_t k_maxlevel = 1;  // a node has children while k_level is below it
  float k_angle = 0;        // base angle of the first turn
  float k_willow1 = 0;      // base angle of the second turn
  float k_willow2 = 0;      // base angle of the third turn
  float k_rnd1factor = 0;   // weights of the node's three random values
  float k_rnd2factor = 0;
  float k_rnd3factor = 0;
  float k_scaling = 0;      // size factor of every element and child offset
  float k_time = 0;         // the node's time value
};

struct KockaState {
  RndCursor s_rnd;                      // what is left of the random stream
  std::vector<mesh::VtxAr> s_elements;  // list mode: the elements made, newest first
  std::byte* s_ptr = nullptr;           // buffer mode: the next free element slot
  std::int32_t s_nelems = 0;            // elements made so far
};

// Takes the next random value of the state's stream.
inline float getnewrnd(const KockaRead&, KockaState& s) {
  const float v = s.s_rnd.head();
  s.s_rnd = s.s_rnd.tail();
  return v;
}

// Runs a recursion action (reader, state) on a start state and keeps only the state it
// ends with.
template <class Action>
KockaState runRWST1(Action&& action, const KockaRead& r, KockaState s) {
  action(r, s);
  return s;
}

}  // namespace fractal
