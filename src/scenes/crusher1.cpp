// The growing tube exhibit and the first crusher.
#include <GL/gl.h>

#include "bubbles/geometry.hpp"
#include "mesh/render.hpp"
#include "platform/window.hpp"
#include "scenes/backgrounds.hpp"
#include "scenes/camera_mix.hpp"
#include "scenes/crusher.hpp"
#include "scenes/scene_math.hpp"
#include "scenes/scenes.hpp"
#include "scenes/services.hpp"

namespace scenes {

// Resets the GL state so that settings left by the previous scene do not reach the backdrop or the
// tube, which are drawn with the reflection cube map.
void kiallas1(const Materials& m) {
  platform::setDefaultState();
  parallax(2, 1.0f);
  cso_novekszik(m.refmaptex.get());
}

Zuzda1Choice zuzda1Choice(int32_t b) {
  // j counts 8-beat segments from beat 208. For example, b = 230 gives j = 2, so the double alien
  // cube stays (even beat, even segment), there are four panes and no subtraction; b = 231 gives
  // Cso{2}, four panes and subtraction.
  const int32_t j = floorDiv(b - 208, 8);
  const bool bEven = floorMod(b, 2) == 0, jEven = floorMod(j, 2) == 0;
  // The background index is j for segments 1..7 and 0 otherwise. The double alien cube is the
  // default and survives only on even beats of even segments.
  Zuzda1Choice c{&standard_hatter(int64_t{(j >= 1 && j <= 7) ? j : 0}), Alien{true}, Kaleido::Four, false};
  // The switch, and so the failure for a segment outside 0..7, is reached only when the beat or
  // the segment is odd.
  if (!(bEven && jEven)) {
    switch (j) {
      case 0: case 1: c.object = Cso{1}; break;
      case 2: c.object = Cso{2}; break;
      case 3: case 6: c.object = Cso{3}; break;
      case 4: c.object = Cso{4}; break;
      case 5: case 7: c.object = FraktalKocka{}; break;
      default: base::patternFail("Effects/Demo:(596,10)-(604,13)", "case");
    }
  }
  // Segment 6 alternates mirror axes beat by beat, even segments use four panes, 1 and 3 are
  // plain, 5 is horizontal, and the remaining odd segments are vertical.
  if (j == 6) c.kaleido = bEven ? Kaleido::Horiz : Kaleido::Vert;
  else if (jEven) c.kaleido = Kaleido::Four;
  else if (j == 1 || j == 3) c.kaleido = Kaleido::Plain;
  else if (j == 5) c.kaleido = Kaleido::Horiz;
  else c.kaleido = Kaleido::Vert;
  // In even segments the second set is subtracted on odd beats; in odd segments it flips every two
  // beats, e.g. b = 218 gives floor(218/2) = 109, which is odd, so it subtracts.
  c.subtract = jEven ? !bEven : floorMod(floorDiv(b, 2), 2) != 0;
  return c;
}

namespace {
void runKaleido(Kaleido k, const PaneScene& pane) {
  switch (k) {
    case Kaleido::Plain: nocaleidoscope(pane); break;
    case Kaleido::Four: caleidoscope4(pane); break;
    case Kaleido::Horiz: caleidoscope2horiz(pane); break;
    case Kaleido::Vert: caleidoscope2vert(pane); break;
  }
}
}  // namespace

// The bundle lives only for this call, so the pane callback must not be kept past runKaleido. The
// cull side follows the mirror because a mirrored pane reverses face winding.
void flatKaleido(Kaleido k, const std::array<float, 9>& cam, const mesh::VtxAr& object, float far,
                 const FlatLight& light) {
  // Everything the panes share, captured by one reference.
  const struct {
    const std::array<float, 9>& cam;
    const mesh::VtxAr& object;
    float far;
    const FlatLight& light;
  } pane{cam, object, far, light};
  runKaleido(k, [&pane](const PreAction& pre, Vec3 mirror) {
    const Mat4 rot = camera_pp(pane.cam, pre, 1.0f, pane.far);
    flatshading_p_sh("flatshading", false, rot, mirror, pane.light.pos, pane.light.colour, pane.light.falloff);
    glEnable(GL_CULL_FACE);
    glCullFace(bubbles::cullFaceFor(mirror));
    mesh::vaRender(pane.object);
  });
}

void zuzda1(const Materials& m) {
  // A beat outside the table fails here, before its background is drawn.
  const Zuzda1Choice c = zuzda1Choice(floorDiv(getDoubleBeat(), 2));
  myhatter(*c.background);
  const auto c1 = values<8>(0, 8);
  const auto c2 = values<8>(0, 16);
  // The crusher draws the live fractal cube at its own size; the selector would scale it.
  const mesh::VtxAr object =
      std::holds_alternative<FraktalKocka>(c.object) ? myfraktal() : ojjektszelektor(c.object, m);
  // The subtract flag becomes the counter k: 0 gives c1 + c2, and 1 gives c1 - c2.
  flatKaleido(c.kaleido, campariCameraOf(Campari::FirstPlusMinusSecond, c.subtract ? 1 : 0, c1, c2), object);
}

}  // namespace scenes
