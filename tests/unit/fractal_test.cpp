// The cube fractal: corner directions and their rotations, the random stream, child
// placement, the element meshes and the whole frame build in both output modes.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "fractal/cube_dir.hpp"
#include "fractal/elements.hpp"
#include "fractal/fractal.hpp"
#include "fractal/node_math.hpp"
#include "fractal/records.hpp"
#include "fractal/rnd.hpp"
#include "mesh/ops.hpp"
#include "mesh_test_util.hpp"

using namespace fractal;
using meshtest::at;
using meshtest::vec3At;

namespace {

constexpr Sign P = Sign::Positive;
constexpr Sign N = Sign::Negative;

// Seven control values; the last one sets the scaling, here 0.35 + 0.2 × 0.0. kOtherParams differs
// in every entry, so a build with it between two others would show any leftover state.
const std::vector<float> kParams = {0.7f, 0.3f, -0.8f, 0.8f, 0.3f, 0.6f, 0.0f};
const std::vector<float> kOtherParams = {0.1f, -0.5f, 0.9f, 0.2f, 0.7f, -0.3f, 1.0f};

bool near(Vec3 a, Vec3 b, float tol = 1e-5f) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

bool nearRow(Vec4 a, Vec4 b) {
  return std::fabs(a.x - b.x) <= 1e-6f && std::fabs(a.y - b.y) <= 1e-6f && std::fabs(a.z - b.z) <= 1e-6f &&
         std::fabs(a.w - b.w) <= 1e-6f;
}
bool nearMat(const Mat4& a, const Mat4& b) {
  return nearRow(a.x, b.x) && nearRow(a.y, b.y) && nearRow(a.z, b.z) && nearRow(a.w, b.w);
}

bool sameBytes(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

// Copies the raw bytes, so a later build that rewrites the same buffer cannot change what was
// saved.
std::vector<std::byte> bytesOf(const mesh::VtxAr& va) {
  return {va.bytes(), va.bytes() + va.byteSize()};
}

// Every test starts with no templates installed.
class Fractal : public ::testing::Test {
 protected:
  // Clearing the template table both before and after keeps one test's templates out of the next.
  void SetUp() override { elements().replace(std::nullopt); }
  void TearDown() override { elements().replace(std::nullopt); }
};

// ---------------------------------------------------------------------------------------
// Directions

TEST(FractalDirections, IndicesOppositesAndVectors) {
  // Index k reads the signs as bits with x highest and Negative as 0, so (+,-,-) is 4 and
  // opposite, flipping every sign, gives 7 - k.
  const auto& dirs = alldir();
  const CubeDir expected[8] = {{N, N, N}, {N, N, P}, {N, P, N}, {N, P, P},
                               {P, N, N}, {P, N, P}, {P, P, N}, {P, P, P}};
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(dirs[k], expected[k]);
    EXPECT_EQ(diridx(dirs[k]), k);
    EXPECT_EQ(diridx(opposite(dirs[k])), 7 - k);
    EXPECT_EQ(opposite(opposite(dirs[k])), dirs[k]);
    EXPECT_EQ(dirv(opposite(dirs[k])), -dirv(dirs[k]));
  }
  EXPECT_EQ(diridx({P, N, N}), 4);
  EXPECT_EQ(dirv_p(0.5f, {N, P, N}), (Vec3{-0.5f, 0.5f, -0.5f}));
  EXPECT_EQ(dirv_p(-2.0f, {N, P, N}), (Vec3{2.0f, -2.0f, 2.0f}));
  EXPECT_EQ(sq(3), 9);
}

TEST(FractalDirections, CubeRotationsTurnXOntoTheDiagonalAndBack) {
  // k is 1 / sqrt(3), so k × dirv(d) is the unit vector along the cube diagonal.
  const float k = 0.57735026f;
  for (const CubeDir d : alldir()) {
    SCOPED_TRACE(showCubeDir(d));
    const Vec3 diag = k * dirv(d);
    EXPECT_TRUE(near(m4_act_0(vecx, cuberot(d)), diag));
    EXPECT_TRUE(near(m4_act_0(diag, invcuberot(d)), vecx));
    const Mat4 id = cuberot(d) * invcuberot(d);
    const auto got = stored(id), want = stored(idmtx<Mat4>());
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << i;
  }
}

TEST(FractalDirections, AxisRotations) {
  // Cases follow the octadirs order; the expected images show PosZ sends x to -z and NegZ to +z.
  const struct {
    OctaDir d;
    Vec3 image;
  } cases[] = {{OctaDir::PosX, {1, 0, 0}},  {OctaDir::NegX, {-1, 0, 0}}, {OctaDir::PosY, {0, 1, 0}},
               {OctaDir::NegY, {0, -1, 0}}, {OctaDir::PosZ, {0, 0, -1}}, {OctaDir::NegZ, {0, 0, 1}}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(octadirs()[i], cases[i].d);
    EXPECT_EQ(octadiridx(cases[i].d), i);
    EXPECT_TRUE(near(m4_act_0(vecx, octarot(cases[i].d)), cases[i].image, 1e-6f)) << i;
  }
  EXPECT_EQ(octarot(OctaDir::PosX), idmtx<Mat4>());
}

TEST(FractalDirections, SignListsAndTextForms) {
  using L = std::vector<std::vector<Sign>>;
  // xs(n) lists every sign sequence of length n with Negative first; counts of 1 or less all give
  // the two single-sign lists.
  EXPECT_EQ(xs(0), (L{{N}, {P}}));
  EXPECT_EQ(xs(1), (L{{N}, {P}}));
  EXPECT_EQ(xs(-3), (L{{N}, {P}}));
  EXPECT_EQ(xs(2), (L{{N, N}, {N, P}, {P, N}, {P, P}}));
  ASSERT_EQ(xs(3).size(), 8u);

  const std::vector<Sign> three = {P, N, P};
  EXPECT_EQ(listToCubeDir(three), (CubeDir{P, N, P}));
  // listToCubeDir takes exactly three signs; any other length raises this fixed message.
  const std::string msg = "Effects/Fraktalkocka:238:0-36: Non-exhaustive patterns in function listToCubeDir";
  for (const std::vector<Sign>& bad : {std::vector<Sign>{}, {P, N}, {P, N, P, N}})
    EXPECT_EQ(failureOf([&] { listToCubeDir(bad); }), msg) << bad.size();

  EXPECT_EQ(showCubeDir({P, N, P}), "CubeDir Positive Negative Positive");
  // Precedence 11 wraps the text in parentheses.
  EXPECT_EQ(showCubeDir({P, N, P}, 11), "(CubeDir Positive Negative Positive)");
  const CubeDir two[] = {{N, N, N}, {P, P, P}};
  EXPECT_EQ(showCubeDirs(two), "[CubeDir Negative Negative Negative,CubeDir Positive Positive Positive]");
  EXPECT_EQ(showCubeDirs({}), "[]");
}

// ---------------------------------------------------------------------------------------
// Random stream

TEST(FractalRandom, FixedSeedStream) {
  // Both seeds give s1 = 123457 and s2 = 1, so the seed's sign does not change the start state.
  const LEcuyer g = LEcuyer::seeded(123456);
  EXPECT_EQ(g.s1, 123457);
  EXPECT_EQ(g.s2, 1);
  const LEcuyer m = LEcuyer::seeded(-123456);
  EXPECT_EQ(m.s1, 123457);
  EXPECT_EQ(m.s2, 1);

  const struct {
    std::size_t k;
    float v;
  } values[] = {{0, -0.86603355f}, {1, 0.26681969f},  {2, 0.12485722f},   {3, 0.17856410f},
                {4, -0.35427943f}, {5, 0.68180704f},  {1365, -0.42822775f}, {1366, 0.1745254f},
                {1367, 0.62054712f}};
  for (const auto& c : values) EXPECT_EQ(rnd().at(c.k), c.v) << c.k;
  // The ends of the range are reached.
  EXPECT_EQ(LEcuyer::scaled(INT32_MIN, -1.0f, 1.0f), -1.0f);
  EXPECT_EQ(LEcuyer::scaled(INT32_MAX - 63, -1.0f, 1.0f), 1.0f);
  EXPECT_LT(LEcuyer::scaled(INT32_MAX - 64, -1.0f, 1.0f), 1.0f);
  EXPECT_EQ(LEcuyer::scaled(0, -1.0f, 1.0f), 0.0f);
  for (std::size_t k = 0; k < 5000; ++k) {
    const float v = rnd().at(k);
    ASSERT_TRUE(v >= -1.0f && v <= 1.0f) << k;
  }
}

TEST(FractalRandom, GetnewrndTakesTheHeadAndKeepsTheRest) {
  // A stream whose first two values come from the given list.
  RndStream s(LEcuyer::seeded(1), {0.25f, 0.5f});
  KockaState st;
  st.s_rnd = RndCursor{&s, 0};
  std::byte slot;
  st.s_ptr = &slot;
  st.s_nelems = 7;
  // getnewrnd returns the head and only moves the cursor; slot pointer, element count and element
  // list stay as they were.
  EXPECT_EQ(getnewrnd(KockaRead{}, st), 0.25f);
  EXPECT_EQ(st.s_rnd.pos, 1u);
  EXPECT_EQ(st.s_rnd.head(), 0.5f);
  EXPECT_EQ(st.s_ptr, &slot);
  EXPECT_EQ(st.s_nelems, 7);
  EXPECT_TRUE(st.s_elements.empty());
  // Past its prefix the stream goes on with its generator.
  LEcuyer g = LEcuyer::seeded(1);
  // Value 2 is the generator's first draw: the prefix uses up none of it.
  EXPECT_EQ(s.at(2), g.uniformR(-1.0f, 1.0f));
}

// ---------------------------------------------------------------------------------------
// Node matrix work

TEST(FractalNodeMath, AgreesWithTheVectorLibrary) {
  // The node's products and rotations are those of the vector library to the last bit
  // at the angles the controls give; only at angles below about 0.01 may a rotation
  // entry differ, by a rounding of 1 - cos.
  RndStream s(LEcuyer::seeded(99));
  std::size_t k = 0;
  auto r = [&] { return s.at(k++); };
  for (int i = 0; i < 3000; ++i) {
    const Vec3 axis = normalize(Vec3{r(), r(), r()});
    // Angles lie in [-4, 4] because stream values lie in [-1, 1].
    const float angle = r() * 4.0f;
    const Mat4 rot = rotm4d(axis, angle);
    // Exact equality, so any rounding difference in the node's rotation fails here.
    ASSERT_EQ(node_math::rot(axis, angle), rot) << i;
    const Mat4 m = rot * m4_translate({r() * 3.0f, r(), r()});
    const Mat4 n = rotm4d(vecx, r()) * m4_scale({r(), r(), r()});
    ASSERT_EQ(node_math::mul(m, n), m * n) << i;
  }
  for (const float tiny : {1e-6f, -3e-5f, 2e-4f}) {
    const Vec3 axis = normalize(Vec3{0.3f, -0.5f, 0.8f});
    const auto a = stored(node_math::rot(axis, tiny)), b = stored(rotm4d(axis, tiny));
    for (int j = 0; j < 16; ++j) EXPECT_NEAR(a[j], b[j], 1e-12f) << tiny << " " << j;
  }
}

// ---------------------------------------------------------------------------------------
// Child placement

TEST(FractalPlacement, ChildOfARoot) {
  // With every control at 0 the scaling is 0.35 and the child offset 3 × 0.35 + 1 = 2.05.
  const std::vector<float> params = {0, 0, 0, 0, 0, 0, 0};  // scaling 0.35
  const KockaRead root = rootReader({P, P, P}, 0.0f, 3, params);
  EXPECT_EQ(root.k_scaling, 0.35f);
  const Mat4 id = idmtx<Mat4>();

  const KockaRead c0 = newcube({N, N, N}, id, id, root);
  // The child moves 2.05 along the parent's (+,+,+) corner, not its own (-,-,-) direction.
  const Mat4 want{{0.35f, 0, 0, 0}, {0, 0.35f, 0, 0}, {0, 0, 0.35f, 0}, {2.05f, 2.05f, 2.05f, 1}};
  EXPECT_TRUE(nearMat(c0.k_trafo, want));
  EXPECT_EQ(c0.k_rotonly, id);
  EXPECT_EQ(c0.k_level, 2);
  EXPECT_EQ(c0.k_maxlevel, 3);
  EXPECT_EQ(c0.k_dir, (CubeDir{N, N, N}));
  // Children of a level-1 root get 10.5 for index 0 and 25.2 for index 7, 2.1 more per index step.
  EXPECT_FLOAT_EQ(c0.k_time, 10.5f);
  EXPECT_FLOAT_EQ(newcube({P, P, P}, id, id, root).k_time, 25.2f);

  // Another parent direction moves the child the other way; a level-2 parent shifts the
  // time by 2.1 (10 + diridx).
  KockaRead r2 = rootReader({N, P, N}, 1.0f, 3, params);
  EXPECT_TRUE(nearRow(newcube({P, P, P}, id, id, r2).k_trafo.w, Vec4{-2.05f, 2.05f, -2.05f, 1}));
  r2.k_level = 2;
  EXPECT_FLOAT_EQ(newcube({N, N, N}, id, id, r2).k_time, 1.0f + 21.0f);
  EXPECT_FLOAT_EQ(newcube({P, P, P}, id, id, r2).k_time, 1.0f + 35.7f);

  // The offset follows the scaling: 3 s + 1.
  for (const auto& [s, t] : {std::pair{-1.0f, 1.45f}, std::pair{1.0f, 2.65f}}) {
    const std::vector<float> ps = {0, 0, 0, 0, 0, 0, s};
    EXPECT_FLOAT_EQ(newcube({P, P, P}, id, id, rootReader({P, P, P}, 0, 3, ps)).k_trafo.w.x, t) << s;
  }

  // The rotations are composed onto the parent's, the parent's frame last.
  const Mat4 R = m4_rotate(0.3f, vecy), Pv = m4_rotate(-0.2f, vecx);
  KockaRead deep = root;
  deep.k_trafo = m4_translate({1, 2, 3});
  deep.k_rotonly = m4_rotate(0.5f, vecx);
  const KockaRead c = newcube({N, P, N}, Pv, R, deep);
  const float t = 0.35f * 3.0f + 1.0f;
  const Mat4 S = m4_scale({0.35f, 0.35f, 0.35f}), T = m4_translate({t, t, t});
  // Scale, then offset, then the given turn Pv, with the parent's transform applied last; the
  // rotation-only matrix takes R alone.
  EXPECT_EQ(c.k_trafo, ((S * T) * Pv) * deep.k_trafo);
  EXPECT_EQ(c.k_rotonly, R * deep.k_rotonly);
}

TEST(FractalPlacement, ScalingFollowsTheLastControlValueUnclamped) {
  // 0.35 + 0.2 × s with no clamp, so s = 2 gives 0.75.
  for (const auto& [s, want] :
       {std::pair{0.0f, 0.35f}, std::pair{-1.0f, 0.15f}, std::pair{1.0f, 0.55f}, std::pair{2.0f, 0.75f}}) {
    const std::vector<float> ps = {0, 0, 0, 0, 0, 0, s};
    EXPECT_FLOAT_EQ(rootReader({P, P, P}, 0, 3, ps).k_scaling, want) << s;
  }
}

// ---------------------------------------------------------------------------------------
// Element meshes

TEST(FractalElements, ReferenceElementSizesAndRanges) {
  // 70 vertices of 32 bytes give 2240 per element, and 456 slots of 2240 give 1021440.
  EXPECT_EQ(elem0nvtx(), 70);
  EXPECT_EQ(elem0bytes(), 2240);
  EXPECT_EQ(kKockafptrBytes, 1021440);
  EXPECT_EQ(vacube().nvtx, 24);
  EXPECT_EQ(vacso().nvtx, 22);

  const mesh::VtxAr& e = vaelem0();
  EXPECT_EQ(meshtest::ranges(e.elemMap(), GL_QUADS), "(24,24)(0,24)");
  EXPECT_EQ(meshtest::ranges(e.elemMap(), GL_QUAD_STRIP), "(48,22)");
  // The first 24 positions lie in [0.65, 1.35] and the next 24 in [1.70, 2.40], two cubes along
  // the diagonal; the 22 tube vertices are checked elsewhere.
  for (int v = 0; v < 48; ++v) {
    const float lo = v < 24 ? 0.65f : 1.70f, hi = v < 24 ? 1.35f : 2.40f;
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(at(e, v, k), lo - 1e-6f) << v;
      EXPECT_LE(at(e, v, k), hi + 1e-6f) << v;
    }
  }
  // Normals are scaled to length 0.35, not to unit length.
  for (int v = 0; v < 70; ++v) EXPECT_NEAR(norm(vec3At(e, v, 3)), 0.35f, 1e-6f) << v;

  const mesh::ElemMap& m = *elems_level3();
  const auto& quads = m.at(GL_QUADS);
  const auto& strips = m.at(GL_QUAD_STRIP);
  // 456 elements with two quad runs and one strip each; element i's ranges start 70 i later, so
  // the last element's quads start at 31874 and 31850 and its strip ends at 31850 + 48 + 22 - 1 =
  // 31919.
  ASSERT_EQ(quads.size(), 912u);
  ASSERT_EQ(strips.size(), 456u);
  const std::pair<int, int> firstQuads[] = {{24, 24}, {0, 24}, {94, 24}, {70, 24}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ((std::pair{quads[i].first, quads[i].count}), firstQuads[i]);
  EXPECT_EQ(quads[910].first, 31874);
  EXPECT_EQ(quads[911].first, 31850);
  EXPECT_EQ(strips[0].first, 48);
  EXPECT_EQ(strips[1].first, 118);
  EXPECT_EQ(strips[455].first + strips[455].count - 1, 31919);
  EXPECT_EQ(elems_p_level3()->at(GL_QUADS).primcnt, 912);
  EXPECT_EQ(elems_p_level3()->at(GL_QUAD_STRIP).primcnt, 456);
}

TEST(FractalElements, TubeLiesOnTheDiagonalBetweenTheCubes) {
  const std::vector<std::byte> cube0 = bytesOf(vacube()), tube0 = bytesOf(vacso());
  for (const float x : {0.15f, 0.35f, 0.55f}) {
    for (const CubeDir d : alldir()) {
      SCOPED_TRACE(showCubeDir(d) + " x=" + std::to_string(x));
      const mesh::VtxAr e = vaElement(x, d);
      ASSERT_EQ(e.nvtx, 70);
      const Vec3 axis = 0.57735026f * dirv(d);
      const Vec3 centre = (1.5f * x + 1.0f) * dirv(d);
      // Tube vertices lie 1.7 x along the diagonal from a centre 1.5 x + 1 out and 0.4 x from the
      // axis; for x = 0.35 that is 0.595 and 0.14 from a centre at 1.525 per axis.
      for (int v = 48; v < 70; ++v) {
        const Vec3 r = vec3At(e, v, 0) - centre;
        EXPECT_NEAR(std::fabs(dot(r, axis)), 1.7f * x, 1e-5f);
        EXPECT_NEAR(norm(r - dot(r, axis) * axis), 0.4f * x, 1e-5f);
      }
      // The per-frame writer gives the same bytes without allocating.
      std::vector<std::byte> into(static_cast<std::size_t>(elem0bytes()));
      vaElementInto(x, d, into);
      EXPECT_TRUE(sameBytes(into.data(), e.bytes(), into.size()));
      // A span one byte short of an element raises a failure.
      EXPECT_EQ(failureOf([&] { vaElementInto(x, d, std::span(into).first(2239)); }),
                "vaElementInto: 2239 bytes cannot hold an element of 2240");
    }
  }
  // Making elements leaves the base cube and tube meshes unchanged.
  EXPECT_EQ(bytesOf(vacube()), cube0);
  EXPECT_EQ(bytesOf(vacso()), tube0);
}

TEST(FractalElements, SizeFormula) {
  // A depth of zero or below gives 1.
  EXPECT_EQ(kockafraktal_size(0, 0.0), 1.0);
  EXPECT_EQ(kockafraktal_size(-2, 0.0), 1.0);
  EXPECT_NEAR(kockafraktal_size(3, 0.0), 2.03075, 1e-9);
  EXPECT_NEAR(kockafraktal_size(3, 1.0), 3.03775, 1e-9);
}

// ---------------------------------------------------------------------------------------
// Recursion

// Templates that carry their direction index in the (never transformed) texture
// coordinate, so a slot shows which template it was made from.
ElementTable markedTemplates() {
  // Writes k into attribute 6 of every vertex of template k.
  ElementTable t;
  for (int k = 0; k < 8; ++k) {
    t[k] = mesh::vaCopy(vaelem0());
    for (int v = 0; v < 70; ++v) meshtest::put(t[k], v, 6, static_cast<float>(k));
  }
  return t;
}

ElementTable realTemplates(float x) {
  ElementTable t;
  for (int k = 0; k < 8; ++k) t[k] = vaElement(x, alldir()[k]);
  return t;
}

KockaState freshState() {
  KockaState s;
  s.s_rnd = RndCursor{&rnd(), 0};
  s.s_ptr = kockafptr().get();
  return s;
}

int slotDir(int slot) {
  float f;
  // The float at byte 24 of a slot is attribute 6 of its first vertex, the template mark; slots
  // are 2240 bytes apart.
  std::memcpy(&f, kockafptr().get() + static_cast<std::ptrdiff_t>(slot) * 2240 + 24, sizeof f);
  return static_cast<int>(f);
}

TEST_F(Fractal, BufferModeVisitsDepthFirstSkippingTheOpposite) {
  elements().replace(markedTemplates());
  KockaState s = freshState();
  for (const CubeDir d : alldir()) iter(true, rootReader(d, 0, 3, kParams), s);
  // Each root fills 1 + 7 + 49 = 57 slots, since each node gets seven children skipping the
  // opposite of its direction; eight roots fill all 456.
  EXPECT_EQ(s.s_nelems, 456);
  EXPECT_EQ(s.s_rnd.pos, kValuesPerBuild);
  // The pointer ends exactly at the end of the shared buffer.
  EXPECT_EQ(s.s_ptr, kockafptr().get() + kKockafptrBytes);
  EXPECT_TRUE(s.s_elements.empty());

  // Root 0 (-,-,-), its child 0, that child's children 0..6; then root 0's child 1
  // (-,-,+), whose children skip index 6 (+,+,-).
  const std::vector<int> head = {0, 0, 0, 1, 2, 3, 4, 5, 6, 1, 0, 1, 2, 3, 4, 5, 7};
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(slotDir(static_cast<int>(i)), head[i]) << i;
  EXPECT_EQ(slotDir(57), 1);  // the root of direction 1 follows the 57 slots of root 0
  // A (+,+,+) root: its children skip the opposite (-,-,-) and keep its own direction.
  const int root7 = 7 * 57;
  EXPECT_EQ(slotDir(root7), 7);
  std::vector<int> kids;
  // Each child is followed by its seven own children, so a root's children sit 8 slots apart
  // starting at root7 + 1 = 400.
  for (int c = 0, slot = root7 + 1; c < 7; ++c, slot += 8) kids.push_back(slotDir(slot));
  EXPECT_EQ(kids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(Fractal, DepthOneGivesTheRootsAlone) {
  elements().replace(markedTemplates());
  KockaState s = freshState();
  for (const CubeDir d : alldir()) iter(true, rootReader(d, 0, 1, kParams), s);
  EXPECT_EQ(s.s_nelems, 8);
  // Three random values per root.
  EXPECT_EQ(s.s_rnd.pos, 24u);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(slotDir(k), k);
}

TEST_F(Fractal, ZeroAnglesLeaveARootElementAsItsTemplate) {
  const ElementTable t = markedTemplates();
  elements().replace(t);
  const std::vector<float> zero = {0, 0, 0, 0, 0, 0, 0};
  KockaState s = freshState();
  // Output mode false puts the element in s_elements and leaves the slot pointer where it was.
  iter(false, rootReader({P, N, P}, 0, 1, zero), s);
  ASSERT_EQ(s.s_elements.size(), 1u);
  EXPECT_EQ(s.s_ptr, kockafptr().get());
  // With every control at 0 the root element equals its direction's template byte for byte.
  EXPECT_EQ(bytesOf(s.s_elements[0]), bytesOf(t[diridx({P, N, P})]));
}

TEST_F(Fractal, TheCornerPointStaysPutUnderTheNodeTurn) {
  // The first cube of a root element is centred on the corner d: a turn about d keeps
  // the centroid of its 24 vertices at d.
  elements().replace(realTemplates(0.35f));
  for (const CubeDir d : alldir()) {
    KockaState s = freshState();
    iter(false, rootReader(d, 0, 1, kParams), s);
    Vec3 sum{0, 0, 0};
    for (int v = 0; v < 24; ++v) sum = sum + vec3At(s.s_elements[0], v, 0);
    EXPECT_TRUE(near((1.0f / 24) * sum, dirv(d), 1e-5f)) << showCubeDir(d);
  }
}

TEST_F(Fractal, SlotsOutsideTheSharedBufferAreRefused) {
  elements().replace(markedTemplates());
  // Start at the last slot: the root fits, its first child does not.
  KockaState s = freshState();
  // Slot 455 is the last: the root is written there and counted before its first child, slot 456,
  // fails.
  s.s_ptr = kockafptr().get() + 455 * 2240;
  EXPECT_EQ(failureOf([&] { iter(true, rootReader({P, P, P}, 0, 2, kParams), s); }),
            "kockafraktal1: element slot 456 is outside the 456-slot vertex buffer");
  EXPECT_EQ(s.s_nelems, 1);
  EXPECT_EQ(slotDir(455), 7);

  KockaState off = freshState();
  // 100 is not a multiple of 2240, so no slot starts there.
  off.s_ptr = kockafptr().get() + 100;  // not on a slot boundary
  EXPECT_EQ(failureOf([&] { iter(true, rootReader({P, P, P}, 0, 1, kParams), off); }),
            "kockafraktal1: the slot pointer lies 100 bytes from the start of the vertex buffer, off every "
            "element boundary");
  EXPECT_EQ(off.s_nelems, 0);
  KockaState before = freshState();
  // One element before the buffer start reports as slot -1.
  before.s_ptr = mesh::offsetPtr(kockafptr().get(), -2240);
  EXPECT_EQ(failureOf([&] { iter(true, rootReader({P, P, P}, 0, 1, kParams), before); }),
            "kockafraktal1: element slot -1 is outside the 456-slot vertex buffer");
}

// ---------------------------------------------------------------------------------------
// Frame build

TEST_F(Fractal, SharedBufferBuild) {
  const mesh::VtxAr a = kockafraktal1(true, 12.5f, 3, kParams);
  EXPECT_EQ(a.arptr, kockafptr());
  // Stride 32 with position at byte 0 and normal at byte 12.
  EXPECT_EQ(a.stride, 32);
  EXPECT_EQ(a.nvtx, 456 * 70);
  ASSERT_EQ(a.format().size(), 2u);
  EXPECT_EQ(a.format()[0].typ.kind, mesh::AKind::AVertex);
  EXPECT_EQ(a.format()[0].offset, 0);
  EXPECT_EQ(a.format()[1].typ.kind, mesh::AKind::ANormal);
  EXPECT_EQ(a.format()[1].offset, 12);
  EXPECT_EQ(a.elems, elems_level3());
  for (int v = 0; v < a.nvtx; ++v)
    for (int k = 0; k < 6; ++k) ASSERT_TRUE(std::isfinite(at(a, v, k))) << v << " " << k;

  // Whatever runs in between, equal arguments (and any time) give the same bytes.
  const std::vector<std::byte> first = bytesOf(a);
  kockafraktal1(true, 0.0f, 3, kOtherParams);
  // A different time argument, 99 against 12.5, gives the same bytes.
  const mesh::VtxAr b = kockafraktal1(true, 99.0f, 3, kParams);
  EXPECT_EQ(b.arptr, a.arptr);
  EXPECT_EQ(bytesOf(b), first);

  // The templates of the latest build stay installed, entry k for direction k.
  const auto table = elements().read();
  ASSERT_TRUE(table.has_value());
  // Templates are compared against scaling 0.35, the value kParams gives.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(bytesOf((*table)[k]), bytesOf(vaElement(0.35f, alldir()[k]))) << k;
}

TEST_F(Fractal, OwnBufferBuildHoldsTheSameElementsNewestFirst) {
  const mesh::VtxAr shared = kockafraktal1(true, 0.0f, 3, kParams);
  const std::vector<std::byte> sharedBytes = bytesOf(shared);
  const mesh::VtxAr own = kockafraktal1(false, 0.0f, 3, kParams);
  ASSERT_NE(own.arptr, shared.arptr);
  ASSERT_EQ(own.nvtx, 456 * 70);
  EXPECT_EQ(own.stride, 32);
  // Own-buffer arrays carry the texture coordinate too, unlike the shared layout.
  EXPECT_EQ(own.format().size(), 3u);  // position, normal, texture coordinate
  EXPECT_EQ(bytesOf(shared), sharedBytes);  // the shared buffer was left alone

  const auto& quads = own.elemMap().at(GL_QUADS);
  ASSERT_EQ(quads.size(), 912u);
  for (int slot = 0; slot < 456; ++slot) {
    // The own buffer lists the newest element first, so its element j is shared slot 455 - j.
    const int ov = (455 - slot) * 70;  // element j of the list is slot 455 - j
    for (int v = 0; v < 70; ++v) {
      ASSERT_EQ(vec3At(own, ov + v, 0), vec3At(shared, slot * 70 + v, 0)) << slot << " " << v;
      const Vec3 n = vec3At(own, ov + v, 3);
      // Own-buffer normals are the shared ones scaled to unit length.
      ASSERT_TRUE(near(n, normalize(vec3At(shared, slot * 70 + v, 3)), 1e-6f)) << slot << " " << v;
      ASSERT_NEAR(norm(n), 1.0f, 1e-6f);
    }
  }

  // A later shared build leaves the own buffer alone.
  const std::vector<std::byte> ownBytes = bytesOf(own);
  kockafraktal1(true, 0.0f, 3, kOtherParams);
  EXPECT_EQ(bytesOf(own), ownBytes);

  // Depth 1 gives the eight roots alone.
  EXPECT_EQ(kockafraktal1(false, 0.0f, 1, kParams).nvtx, 8 * 70);
}

TEST_F(Fractal, BadCallsChangeNothing) {
  const mesh::VtxAr before = kockafraktal1(true, 0.0f, 3, kParams);
  const std::vector<std::byte> bytes = bytesOf(before);
  std::vector<std::vector<std::byte>> templateBytes;
  const auto templates = elements().read();  // the range-for must not outlive the read
  for (const mesh::VtxAr& t : *templates) templateBytes.push_back(bytesOf(t));
  // Six or eight controls break the seven-value pattern; changed has a different scaling, so any
  // write it made would show in the saved bytes.
  const std::vector<float> six(6, 0.5f), eight(8, 0.5f), changed = {0, 0, 0, 0, 0, 0, 1};
  const std::string patterns =
      "Effects/Fraktalkocka:(381,0)-(435,49): Non-exhaustive patterns in function kockafraktal1";
  EXPECT_EQ(failureOf([&] { kockafraktal1(true, 0.0f, 3, six); }), patterns);
  EXPECT_EQ(failureOf([&] { kockafraktal1(false, 0.0f, 3, eight); }), patterns);
  // The shared buffer takes only depth 3, so depths 0, 2 and 4 all fail before writing.
  for (const int depth : {0, 2, 4})
    EXPECT_EQ(failureOf([&] { kockafraktal1(true, 0.0f, depth, changed); }),
              "kockafraktal1: the shared vertex buffer holds the 456 elements of depth 3; depth " +
                  std::to_string(depth) + " cannot be built into it");
  EXPECT_EQ(bytesOf(before), bytes);
  const auto after = elements().read();
  ASSERT_TRUE(after.has_value());
  for (int k = 0; k < 8; ++k) EXPECT_EQ(bytesOf((*after)[k]), templateBytes[k]) << k;
}

}  // namespace
