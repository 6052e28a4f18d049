/*
 * Unit tests for vertex-array operations: record packing and text forms, in-place transforms,
 * copies, element replication, concatenation, baked lighting and text dumps. Arrays come from
 * handMade over fresh buffers or from the shape builders, and are read back float by float through
 * at and vec3At. Failures are compared by exact message through failureOf, which gives the text of
 * the failure a callable ends with. Several tests rely on copies of a VtxAr record sharing one
 * buffer, so a transform applied through one record shows up through the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "mesh/dump.hpp"
#include "mesh/kernels.hpp"
#include "mesh/objects.hpp"
#include "mesh/ops.hpp"
#include "mesh/shade.hpp"
#include "mesh_test_util.hpp"

using namespace mesh;
using meshtest::at;
using meshtest::failureOf;
using meshtest::packed;
using meshtest::put;
using meshtest::ranges;
using meshtest::vec3At;

namespace {

// Message expected whenever an operation needs an attribute the format lacks; it is compared
// verbatim, so it must match the library's text character for character.
const char* kFromJust = "VertexArrays/VtxArTH:96:0-20: Non-exhaustive patterns in function fromJust";

// An array over a fresh buffer: the given format and stride, each vertex's floats listed in order.
VtxAr handMade(Format f, int32_t stride, const std::vector<std::vector<float>>& verts, ElemMap elems = {}) {
  // Size is stride times vertex count, computed in 64 bits; an empty vertex list gives a zero-size
  // buffer.
  Buffer buf = newBuffer(static_cast<std::int64_t>(stride) * static_cast<std::int64_t>(verts.size()));
  // Each vertex's floats go to the start of its stride-sized slot; bytes past the listed floats
  // are left as newBuffer made them.
  for (std::size_t v = 0; v < verts.size(); ++v)
    std::memcpy(buf.get() + v * stride, verts[v].data(), 4 * verts[v].size());
  // nvtx is the number of listed vertices, and the format is handed over through shareFormat.
  return makeVtxAr(std::move(buf), stride, static_cast<int32_t>(verts.size()), shareFormat(std::move(f)),
                   std::move(elems));
}

VtxAr v3n3Of(const std::vector<std::vector<float>>& verts, ElemMap elems = {}) {
  // The v3n3 layout is a position at offset 0 and a normal at offset 12 in a 24-byte vertex, so
  // each vertex is listed as six floats, position first.
  return handMade(*v3n3(), 24, verts, std::move(elems));
}

// Compares each component separately and attaches the label to any failing one.
void expectNear3(Vec3 got, Vec3 want, float tol, const char* what) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

float length3(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

// ---- record ----

TEST(VtxArRecord, PackingEqualityAndTextForms) {
  // toElems_p turns the Elem list into parallel first_p and count_p arrays, with primcnt set to
  // the number of ranges; here firsts are 0, 4, 8 and every count is 4.
  const Elems_p e = toElems_p({{0, 4}, {4, 4}, {8, 4}});
  EXPECT_EQ(e.primcnt, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(e.first_p[i], 4 * i);
    EXPECT_EQ(e.count_p[i], 4);
  }
  EXPECT_EQ(toElems_p({}).primcnt, 0);

  // AType equality compares both the tag and its argument, and attribute names are compared
  // case-sensitively.
  EXPECT_FALSE(AType::texCoord(0) == AType::texCoord(1));
  EXPECT_FALSE(AType::attrib("ab") == AType::attrib("aB"));
  EXPECT_TRUE(AType::attrib("ab") == AType::attrib("ab"));
  // Ar equality includes the offset, and Format equality fails when one list is longer than the
  // other.
  EXPECT_FALSE((Ar{AType::vertex(), 12, 0} == Ar{AType::vertex(), 12, 4}));
  Format longer = *v3n3();
  longer.push_back(Ar{AType::color(), 12, 24});
  EXPECT_FALSE(longer == *v3n3());

  // Negative arguments are parenthesised, and a precedence argument of 11 wraps the whole
  // constructor application in parentheses.
  EXPECT_EQ(showElem({-1, 3}), "Elem {first = -1, count = 3}");
  EXPECT_EQ(showAType(AType::texCoord(-1)), "ATexCoord (-1)");
  EXPECT_EQ(showAType(AType::texCoord(2), 11), "(ATexCoord 2)");
  EXPECT_EQ(showAType(AType::attrib("a\"b")), "AAttrib \"a\\\"b\"");
  EXPECT_EQ(showElemMap({}), "fromList []");
  // The buffer pointer differs between runs, so only the prefix and fixed substrings are checked;
  // vaCube(1) has stride 32, 24 vertices and one Quads range covering all of them.
  const std::string shown = showVtxAr(vaCube(1));
  EXPECT_EQ(shown.rfind("VtxAr {arptr = 0x", 0), 0u) << shown;
  EXPECT_NE(shown.find(", stride = 32, nvtx = 24, stuff = [Ar {typ = AVertex, sizeof = 12, offset = 0},"),
            std::string::npos);
  EXPECT_NE(shown.find(", elems = fromList [(Quads,[Elem {first = 0, count = 24}])], elems' = fromList [(Quads,"
                       "Elems' {first' = 0x"),
            std::string::npos)
      << shown;
}

// ---- in-place transforms ----

TEST(Transforms, RotationScalingAndSharedBuffers) {
  // Vertex 0 has position (1,0,0) and normal (0,1,0); vertex 1 has position (0,0,2) and unit
  // normal (0.6,0,0.8).
  const VtxAr va = v3n3Of({{1, 0, 0, 0, 1, 0}, {0, 0, 2, 0.6f, 0, 0.8f}});
  const VtxAr alias = va;  // a second record over the same buffer
  // A quarter turn about z maps (1,0,0) to (0,1,0) and the normal (0,1,0) to (-1,0,0); reading
  // through alias shows the rotation wrote into the shared buffer.
  vaRotate(static_cast<float>(M_PI / 2), {0, 0, 1}, va);
  expectNear3(vec3At(alias, 0, 0), {0, 1, 0}, 1e-6f, "rotated position");
  expectNear3(vec3At(alias, 0, 3), {-1, 0, 0}, 1e-6f, "rotated normal");

  const VtxAr box = vaCuboidNice_p(false, 0.1f, 0.2f, 0.3f, 0.025f);
  // An independent copy that keeps the original values as the reference.
  const VtxAr before = vaCopy(box);
  // Scaling by -1 negates positions exactly, with zero tolerance, and also negates normals, which
  // stay unit length.
  vaScale({-1, -1, -1}, box);
  for (int v = 0; v < box.nvtx; ++v) {
    expectNear3(vec3At(box, v, 0), vec3At(before, v, 0) * -1.0f, 0, "negated position");
    expectNear3(vec3At(box, v, 3), vec3At(before, v, 3) * -1.0f, 1e-6f, "negated normal");
  }
  // vaCopyAnd applies the function to a fresh copy; vaScale keeps normals unit length, while
  // vaScale_p leaves them scaled, so their length becomes 2.
  const VtxAr twice = vaCopyAnd(before, [](const VtxAr& c) { return vaScale({2, 2, 2}, c); });
  const VtxAr twiceP = vaCopyAnd(before, [](const VtxAr& c) { return vaScale_p({2, 2, 2}, c); });
  for (int v = 0; v < before.nvtx; ++v) {
    expectNear3(vec3At(twice, v, 0), vec3At(before, v, 0) * 2.0f, 0, "doubled position");
    expectNear3(vec3At(twice, v, 3), vec3At(before, v, 3), 1e-6f, "unit normal kept");
    EXPECT_NEAR(length3(vec3At(twiceP, v, 3)), 2.0f, 1e-6f);
  }
  // Translation moves positions only.
  vaTranslate({1, 0, 0}, before);
  // before was just translated, but its normals still equal those in twice, which were copied from
  // it before scaling.
  expectNear3(vec3At(before, 0, 3), vec3At(twice, 0, 3), 1e-6f, "normal untouched");
  // twice holds twice the original x, so half of it plus 1 is the translated x; for example -0.1
  // becomes -0.2, and half of that plus 1 gives 0.9.
  EXPECT_EQ(at(before, 0, 0), at(twice, 0, 0) / 2 + 1);
}

TEST(Transforms, NormalisationWithOneFloatReciprocal) {
  // The first normal (3,0,4) has length 5; the second has length 0.
  const VtxAr va = v3n3Of({{0, 0, 0, 3, 0, 4}, {0, 0, 0, 0, 0, 0}});
  vaNormalize(va);
  // Expected values are each component times the single reciprocal 1/5, matching bit for bit,
  // rather than each component divided by 5.
  const float r = 1.0f / 5.0f;
  EXPECT_EQ(at(va, 0, 3), 3 * r);
  EXPECT_EQ(at(va, 0, 4), 0.0f);
  EXPECT_EQ(at(va, 0, 5), 4 * r);
  EXPECT_NEAR(at(va, 0, 3), 0.6f, 1e-7);
  // A zero normal times the reciprocal of a zero length yields NaN in all three components.
  for (int k = 3; k < 6; ++k) EXPECT_TRUE(std::isnan(at(va, 1, k)));
}

TEST(Transforms, WideStrideAndShortVertexCountLeaveOtherBytesAlone) {
  // The fractal's layout: position and normal in a 32-byte vertex; only 2 of 3 vertices counted.
  Buffer buf = newBuffer(3 * 32);
  // Floats 0..23 fill the buffer: vertex 0 holds 0..7, vertex 1 holds 8..15 and vertex 2 holds
  // 16..23.
  for (int i = 0; i < 24; ++i) {
    float f = float(i);
    std::memcpy(buf.get() + 4 * i, &f, 4);
  }
  // Stride 32 with the 24-byte v3n3 format leaves floats 6 and 7 of each vertex outside every
  // attribute, and nvtx 2 excludes vertex 2.
  VtxAr va = makeVtxAr(buf, 32, 2, v3n3(), {{GL_QUADS, {{0, 4}}}});
  vaAct4(m4_translate({10, 0, 0}), va);
  EXPECT_EQ(at(va, 0, 0), 10.0f);
  // Vertex 1's x starts at 8 and is moved by 10.
  EXPECT_EQ(at(va, 1, 0), 18.0f);
  EXPECT_EQ(at(va, 0, 6), 6.0f);   // the two spare floats of each vertex
  EXPECT_EQ(at(va, 1, 7), 15.0f);
  // Vertex 2 still holds its original x of 16, because only nvtx vertices are transformed.
  EXPECT_EQ(at(va, 2, 0), 16.0f);  // beyond nvtx
}

TEST(Transforms, MissingAndWrongSizedAttributes) {
  // Position only: vaAct4 transforms it; normal operations end through fromJust.
  const VtxAr pos = handMade({Ar{AType::vertex(), 12, 0}}, 12, {{1, 2, 3}});
  // Translating (1,2,3) by (1,1,1) gives z = 4.
  vaAct4(m4_translate({1, 1, 1}), pos);
  EXPECT_EQ(vec3At(pos, 0, 0).z, 4.0f);
  EXPECT_EQ(failureOf([&] { vaNormalize(pos); }), kFromJust);
  EXPECT_EQ(failureOf([&] { vaScaleNormals({1, 1, 1}, pos); }), kFromJust);
  // vaScale writes the positions first and only fails on the normal step, so z goes from 4 to 8
  // before the failure.
  EXPECT_EQ(failureOf([&] { vaScale({2, 2, 2}, pos); }), kFromJust);
  EXPECT_EQ(vec3At(pos, 0, 0).z, 8.0f);  // the positions were scaled before the normal step failed
  const VtxAr nopos = handMade({Ar{AType::normal(), 12, 0}}, 12, {{1, 2, 3}});
  // vaAct4 needs a position attribute even with the identity matrix.
  EXPECT_EQ(failureOf([&] { vaAct4(idmtx<Mat4>(), nopos); }), kFromJust);

  // A two-float position.
  const VtxAr flat = handMade({Ar{AType::vertex(), 8, 0}, Ar{AType::normal(), 12, 8}}, 20, {{1, 2, 0, 0, 1}});
  // A 2-float position is rejected; vaTranslate reports under the name vaAct4v.
  EXPECT_EQ(failureOf([&] { vaAct4(idmtx<Mat4>(), flat); }), "vaAct4: only Vec3 is allowed");
  EXPECT_EQ(failureOf([&] { vaTranslate({1, 0, 0}, flat); }), "vaAct4v: only Vec3 is allowed");

  // A four-float normal: vaAct4 turns its first three floats, the others refuse it.
  const VtxAr wide = handMade({Ar{AType::vertex(), 12, 0}, Ar{AType::normal(), 16, 12}}, 28, {{0, 0, 0, 1, 0, 0, 7}});
  // A quarter turn about z applied to (1,0,0,7) turns the first three floats and leaves the
  // fourth, 7, untouched.
  vaAct4(m4_rotate(static_cast<float>(M_PI / 2), {0, 0, 1}), wide);
  expectNear3(vec3At(wide, 0, 3), {0, 1, 0}, 1e-6f, "first three floats turned");
  EXPECT_EQ(at(wide, 0, 6), 7.0f);
  // Unlike vaAct4, vaAct4n and vaNormalize reject a normal that is not exactly three floats.
  EXPECT_EQ(failureOf([&] { vaAct4n(idmtx<Mat4>(), true, wide); }), "vaAct4n: only Vec3 is allowed");
  EXPECT_EQ(failureOf([&] { vaNormalize(wide); }), "vaNormalize: only Vec3 is allowed");

  // A one-float normal at the end of the vertex: three floats there would run past the buffer.
  const VtxAr shortN = handMade({Ar{AType::vertex(), 12, 0}, Ar{AType::normal(), 4, 12}}, 16, {{1, 2, 3, 1}});
  // A 4-byte normal at offset 12 of a 16-byte vertex is rejected; vaRotate reports under the
  // vaAct4 name.
  EXPECT_EQ(failureOf([&] { vaAct4(idmtx<Mat4>(), shortN); }), "vaAct4: only Vec3 is allowed");
  EXPECT_EQ(failureOf([&] { vaRotate(1.0f, {0, 0, 1}, shortN); }), "vaAct4: only Vec3 is allowed");
  EXPECT_EQ(at(shortN, 0, 0), 1.0f);  // checked before anything is written

  // No vertices: the checks still run, nothing is written.
  const VtxAr none = handMade(*v3n3(), 24, {});
  // With zero vertices the attribute checks still pass and the record is returned with nvtx 0.
  EXPECT_EQ(vaNormalize(none).nvtx, 0);
}

TEST(Transforms, CopyAndTransformIntoASlotMatchesCopyThenTransform) {
  // The two cubes give 24 vertices each, so the cylinder contributes the remaining 22 of the 70.
  const VtxAr elem = vaConcat({vaCube(1), vaCube(0.5f), vaCylinder(false, 10, 1.7f, 0.4f)});
  ASSERT_EQ(elem.nvtx, 70);
  const Mat4 m = m4_rotate(0.3f, normalize(Vec3{1, 2, 3})) * m4_translate({1, -2, 3});
  // Each slot is 2240 bytes, which is 70 vertices times a 32-byte stride; the copy goes into the
  // middle slot.
  std::vector<std::byte> slots(3 * 2240);
  vaCopyAct4Into(m, elem, slots.data() + 2240);
  const VtxAr ref = vaCopyAnd(elem, [&](const VtxAr& c) { return vaAct4(m, c); });
  EXPECT_EQ(std::memcmp(slots.data() + 2240, ref.bytes(), 2240), 0);
  // The slot before the target must stay zeroed, since a std::vector zero-initialises its bytes
  // and vaCopyAct4Into must not write there.
  for (std::size_t i = 0; i < 2240; ++i) ASSERT_EQ(slots[i], std::byte{0});
}

// ---- copies and replication ----

TEST(Copies, CopiesAreIndependentAndShareTheRest) {
  const VtxAr va = vaCube(1);
  const VtxAr moved = vaCopyAnd(va, [](const VtxAr& c) { return vaTranslate({5, 0, 0}, c); });
  // vaCube(1) starts at x = -1, so the translated copy reads 4 while the source is unchanged.
  EXPECT_EQ(at(va, 0, 0), -1.0f);
  EXPECT_EQ(at(moved, 0, 0), 4.0f);
  vaTranslate({1, 0, 0}, va);
  // Moving the source afterwards leaves the copy unchanged, which shows the copy has its own
  // buffer.
  EXPECT_EQ(at(moved, 0, 0), 4.0f);

  int runs = 0;
  // vaCopyAnd_p runs a callback that returns nothing exactly once and returns the copy it was
  // given.
  const VtxAr copy = vaCopyAnd_p(va, [&](const VtxAr&) { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_NE(copy.bytes(), va.bytes());
  // 768 bytes is 24 vertices times a 32-byte stride; the bytes match, while the format and packed
  // element data compare equal to the source's.
  EXPECT_EQ(std::memcmp(copy.bytes(), va.bytes(), 768), 0);
  EXPECT_EQ(copy.stuff, va.stuff);
  EXPECT_EQ(copy.elems_p, va.elems_p);

  const VtxAr none = handMade(*v3n3(), 24, {});
  // The callback runs even when the array has no vertices.
  EXPECT_EQ(vaCopyAnd_p(none, [&](const VtxAr&) { ++runs; }).nvtx, 0);
  EXPECT_EQ(runs, 2);
}

TEST(Copies, ReplicateElems) {
  struct Case {
    int32_t n, step;
    ElemMap in;
    GLenum mode;
    const char* out;
  };
  const ElemMap quads{{GL_QUADS, {{0, 4}, {4, 4}}}};
  // Each case makes n copies of every range, copy i shifted by i*step. If n is 1 or less, the
  // mode's list is empty or unchanged; a step of 0 repeats the ranges; a negative step shifts
  // backwards; 2^30 is shifted once without overflow.
  const Case cases[] = {
      {3, 8, quads, GL_QUADS, "(0,4)(4,4)(8,4)(12,4)(16,4)(20,4)"},
      {1, 77, quads, GL_QUADS, "(0,4)(4,4)"},
      {0, 8, quads, GL_QUADS, ""},
      {-1, 8, quads, GL_QUADS, ""},
      {3, 0, quads, GL_QUADS, "(0,4)(4,4)(0,4)(4,4)(0,4)(4,4)"},
      {2, -5, {{GL_POINTS, {{10, 1}}}}, GL_POINTS, "(10,1)(5,1)"},
      {4, 1073741824, {{GL_POINTS, {{0, 1}}}}, GL_POINTS, "(0,1)(1073741824,1)"},
      {2, 32, {{GL_TRIANGLE_FAN, {{0, 10}}}, {GL_QUAD_STRIP, {{10, 22}}}}, GL_QUAD_STRIP, "(10,22)(42,22)"},
  };
  for (const Case& c : cases) {
    // out.size() equal to in.size() and count(mode) equal to 1 show that every mode key is kept
    // even when its list ends up empty.
    const ElemMap out = replicateElems(c.n, c.step, c.in);
    EXPECT_EQ(out.size(), c.in.size());
    EXPECT_EQ(out.count(c.mode), 1u);
    EXPECT_EQ(ranges(out, c.mode), c.out) << c.n << " " << c.step;
  }
  const ElemMap fan = replicateElems(2, 32, {{GL_TRIANGLE_FAN, {{0, 10}}}, {GL_QUAD_STRIP, {{10, 22}}}});
  EXPECT_EQ(ranges(fan, GL_TRIANGLE_FAN), "(0,10)(32,10)");
}

// ---- concatenation ----

TEST(Concat, LaterInputsRangesComeFirst) {
  // Four vertices at x=0, eight at x=1 and two at x=2, so their bases in the result are 0, 4 and
  // 12.
  const VtxAr a0 = v3n3Of(std::vector<std::vector<float>>(4, {0, 0, 0, 0, 0, 1}), {{GL_QUADS, {{0, 4}}}});
  const VtxAr a1 = v3n3Of(std::vector<std::vector<float>>(8, {1, 0, 0, 0, 0, 1}),
                          {{GL_QUADS, {{0, 4}, {4, 4}}}, {GL_TRIANGLES, {{0, 3}}}});
  const VtxAr a2 = v3n3Of(std::vector<std::vector<float>>(2, {2, 0, 0, 0, 0, 1}), {{GL_QUADS, {{1, 1}}}});
  const VtxAr empty = v3n3Of({}, {{GL_POINTS, {{0, 1}}}});

  const VtxAr two = vaConcat({a0, a1});
  // a1's ranges are shifted by a0's 4 vertices and listed before a0's own range in each mode.
  EXPECT_EQ(ranges(two.elemMap(), GL_QUADS), "(4,4)(8,4)(0,4)");
  EXPECT_EQ(packed(two.elemsPMap(), GL_QUADS), "(4,4)(8,4)(0,4)");

  const VtxAr all = vaConcat({a0, a1, a2, empty});
  EXPECT_EQ(all.nvtx, 14);
  EXPECT_EQ(all.byteSize(), 14 * 24);
  // a2's range (1,1) is shifted by its base of 12 to give (13,1), and it comes first because a2 is
  // the latest input with vertices in this mode.
  EXPECT_EQ(ranges(all.elemMap(), GL_QUADS), "(13,1)(4,4)(8,4)(0,4)");
  EXPECT_EQ(ranges(all.elemMap(), GL_TRIANGLES), "(4,3)");
  EXPECT_EQ(ranges(all.elemMap(), GL_POINTS), "(14,1)");  // shifted by its base though it has no vertices
  const float xs[14] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2};
  for (int v = 0; v < 14; ++v) EXPECT_EQ(at(all, v, 0), xs[v]);

  // One input: an independent copy with its own packed arrays.
  const VtxAr one = vaConcat({a1});
  // Even a single input is copied into a new buffer with its own packed arrays.
  EXPECT_NE(one.bytes(), a1.bytes());
  EXPECT_NE(one.elemsPMap().at(GL_QUADS).first_p, a1.elemsPMap().at(GL_QUADS).first_p);
  put(one, 0, 0, 9);
  EXPECT_EQ(at(a1, 0, 0), 1.0f);
}

TEST(Concat, FormatsAndStridesMustAgree) {
  const char* msg = "composing vtx arrays with different specs is not allowed";
  const VtxAr box = vaCube(1), nice = vaCuboidNice_p(false, 1, 1, 1, 0.1f);
  // An empty input list fails with the same message as a mismatch.
  EXPECT_EQ(failureOf([] { vaConcat({}); }), msg);
  // The cube and the nice cuboid differ in format; swapped attribute order and an extra texture
  // coordinate are also rejected.
  EXPECT_EQ(failureOf([&] { vaConcat({box, nice}); }), msg);
  const VtxAr swapped = handMade({Ar{AType::normal(), 12, 0}, Ar{AType::vertex(), 12, 12}}, 24, {{0, 0, 0, 0, 0, 0}});
  EXPECT_EQ(failureOf([&] { vaConcat({nice, swapped}); }), msg);
  const VtxAr unit1 = handMade({Ar{AType::vertex(), 12, 0}, Ar{AType::normal(), 12, 12}, Ar{AType::texCoord(1), 8, 24}},
                               32, {});
  EXPECT_EQ(failureOf([&] { vaConcat({box, unit1}); }), msg);
  // Equal attribute lists, but the second array's vertices are 24 bytes apart, not 32:
  // laying it out with the first stride would read past its buffer.
  const VtxAr wide = handMade(*v3n3(), 32, std::vector<std::vector<float>>(3, {1, 2, 3, 4, 5, 6}));
  const VtxAr tight = handMade(*v3n3(), 24, std::vector<std::vector<float>>(3, {1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(failureOf([&] { vaConcat({wide, tight}); }), msg);
  EXPECT_EQ(failureOf([&] { vaConcat({tight, wide}); }), msg);
  // Arrays with equal formats and equal strides concatenate, and the shared stride is kept.
  EXPECT_EQ(vaConcat({wide, wide}).stride, 32);
}

// ---- baked lighting ----

TEST(Shading, ColoursReplaceNormalsAndTheFormatIsRelabelled) {
  // The normals are (0,0,0.5) facing the lights, (0,0,-1) facing away and (0,0,1).
  const VtxAr va = v3n3Of({{0, 0, 0, 0, 0, 0.5f}, {0, 0, 0, 0, 0, -1}, {0, 0, 0, 0, 0, 1}});
  const VtxAr alias = va;
  // Each light is a direction followed by a colour; the final four values are an ambient colour
  // and the weight 0.5 applied to it.
  const VtxAr lit = vaShadeInPlace({{{0, 0, 1}, {1, 1, 1}}, {{0, 0, 2}, {0, -1, 3}}}, {0.1f, 0.2f, 0.4f, 0.5f}, va);
  // Vertex 0: dot 0.5 -> 0.25 from light 1; dot 1 -> 1 x (0, -1, 3) from light 2; plus 0.5 x ambient.
  expectNear3(vec3At(alias, 0, 3), {0.25f + 0.05f, 0.25f - 1 + 0.1f, 0.25f + 3 + 0.2f}, 1e-6f, "lit");
  // A normal facing away from every light gets only the weighted ambient.
  expectNear3(vec3At(alias, 1, 3), {0.05f, 0.1f, 0.2f}, 1e-7f, "unlit");
  // With the length-2 direction, light 2 contributes 4 times (0,-1,3) for this normal.
  expectNear3(vec3At(alias, 2, 3), {1 + 0.05f, 1 - 4 + 0.1f, 1 + 12 + 0.2f}, 1e-5f, "length 2 direction");
  // The result relabels the normal slot as a colour at the same offset and in the same buffer,
  // while the input record's format is unchanged.
  EXPECT_EQ(showFormat(lit.format()),
            "[Ar {typ = AVertex, sizeof = 12, offset = 0},Ar {typ = AColor, sizeof = 12, offset = 12}]");
  EXPECT_EQ(lit.bytes(), va.bytes());
  EXPECT_TRUE(va.format() == *v3n3());

  const VtxAr none = v3n3Of({{0, 0, 0, 0, 0, 1}});
  // With no lights, each channel is the ambient colour times 0.5.
  vaShadeInPlace({}, {1, 2, 3, 0.5f}, none);
  expectNear3(vec3At(none, 0, 3), {0.5f, 1, 1.5f}, 0, "ambient only");

  const VtxAr pos = handMade({Ar{AType::vertex(), 12, 0}}, 12, {{1, 2, 3}});
  // A missing normal fails through fromJust, and a 2-float normal is rejected by size.
  EXPECT_EQ(failureOf([&] { vaShadeInPlace({}, {}, pos); }), kFromJust);
  const VtxAr shortN = handMade({Ar{AType::vertex(), 12, 0}, Ar{AType::normal(), 8, 12}}, 20, {{1, 2, 3, 0, 1}});
  EXPECT_EQ(failureOf([&] { vaShadeInPlace({}, {}, shortN); }), "vaShadeInPlace: only Vec3 is allowed");
  float block[6];
  EXPECT_EQ(failureOf([&] { peekLight(block); }), "peeking of Light is not implemented");
}

TEST(Shading, GreyKernelCountsNaNAsUnlit) {
  const float dir[3] = {0, 0, 1};
  const float normals[6] = {0, 0, 0.5f, NAN, 0, 0};
  float out[6];
  // The arguments are the light direction, ambient 0.2, 2 normals at stride 12 and an output
  // stride of 12; the lit result is 0.2 plus 0.8 times the dot product 0.5.
  va_shade_gray(dir, 0.2f, 2, normals, 12, out, 12);
  EXPECT_NEAR(out[0], 0.2f + 0.8f * 0.5f, 1e-7);
  // All channels receive the same grey value, and the NaN normal gets only the ambient.
  EXPECT_EQ(out[1], out[0]);
  EXPECT_EQ(out[3], 0.2f);
}

// ---- dump ----

TEST(Dump, LinesAndFloatForms) {
  const VtxAr va = v3n3Of({{0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1}}, {{GL_TRIANGLES, {{0, 3}}}});
  // With true, one bracketed float list per vertex follows the header; with false, only the three
  // header lines are written.
  EXPECT_EQ(vaDumpText(va, true),
            "nvtx = 3 ; stride = 24\n"
            "[Ar {typ = AVertex, sizeof = 12, offset = 0},Ar {typ = ANormal, sizeof = 12, offset = 12}]\n"
            "fromList [(Triangles,[Elem {first = 0, count = 3}])]\n"
            "[0.0,0.0,0.0,0.0,0.0,1.0]\n"
            "[1.0,0.0,0.0,0.0,0.0,1.0]\n"
            "[0.0,1.0,0.0,0.0,0.0,1.0]\n");
  EXPECT_EQ(vaDumpText(va, false), "nvtx = 3 ; stride = 24\n"
                                   "[Ar {typ = AVertex, sizeof = 12, offset = 0},Ar {typ = ANormal, sizeof = 12, "
                                   "offset = 12}]\n"
                                   "fromList [(Triangles,[Elem {first = 0, count = 3}])]\n");
  // A default record has zero stride, an empty format and no elements.
  EXPECT_EQ(vaDumpText(VtxAr{}, true), "nvtx = 0 ; stride = 0\n[]\nfromList []\n");
  VtxAr bare;  // no attributes: every vertex line is an empty list
  bare.nvtx = 2;
  // With no attributes nothing is read from the buffer, so each of the 2 vertices prints as [].
  EXPECT_EQ(vaDumpText(bare, true), "nvtx = 2 ; stride = 0\n[]\nfromList []\n[]\n[]\n");
  // The nice cuboid stores 24 triangle vertices first, followed by 72 quad vertices.
  const std::string nice = vaDumpText(vaCuboidNice_p(false, 1, 1, 1, 0.1f), false);
  EXPECT_EQ(nice.substr(nice.find("fromList")),
            "fromList [(Triangles,[Elem {first = 0, count = 24}]),(Quads,[Elem {first = 24, count = 72}])]\n");

  struct Case {
    float v;
    const char* text;
  };
  // Whole values get a trailing .0, magnitudes below 0.1 or at least 1e7 use exponent form, NaN
  // and the infinities print as words, and 0.1f prints as 0.1 rather than its full binary
  // expansion.
  const Case cases[] = {{0.0f, "0.0"},     {-0.0f, "-0.0"},     {0.1f, "0.1"},          {0.25f, "0.25"},
                        {1.0f, "1.0"},     {1.5f, "1.5"},       {100.0f, "100.0"},      {-1.0f, "-1.0"},
                        {0.05f, "5.0e-2"}, {0.0025f, "2.5e-3"}, {1e7f, "1.0e7"},        {1.5e7f, "1.5e7"},
                        {9999999.0f, "9999999.0"}, {0.70710677f, "0.70710677"}, {123.456f, "123.456"},
                        {NAN, "NaN"},      {INFINITY, "Infinity"}, {-INFINITY, "-Infinity"}, {-0.05f, "-5.0e-2"}};
  for (const Case& c : cases) EXPECT_EQ(showFloat(c.v), c.text);
}
