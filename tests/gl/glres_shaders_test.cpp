// Our 13 programs compile and link from demo/Shaders and offer exactly the keys the
// effects look up; program selection and lookups by name and their failures.
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "glres_support.hpp"
#include "gl/shaders.hpp"
#include "gl/uniform.hpp"
#include "base/failure.hpp"
#include "gl/procs.hpp"

namespace {

// Before every test, SetUp runs linkAllInScratchDir, so link_ holds that run's result and captured
// log. The scratch directory is a local inside that helper, so the working directory is restored
// before the test body runs.
class Programs : public ::testing::Test {
 protected:
  // Every test starts from the demo's own program table (other suites link programs of their own).
  void SetUp() override { link_ = glres::linkAllInScratchDir(); }
  // allLinked is true only when every program linked; log is everything the compile and link
  // printed on standard output, so empty means no driver reports.
  glres::LinkResult link_;
};

TEST_F(Programs, AllThirteenCompileAndLink) {
  EXPECT_TRUE(link_.allLinked);
  EXPECT_EQ(link_.log, "") << "compile or link reports:\n" << link_.log;
  const auto table = gl::linkedPrograms();
  // The table is keyed by program name, so each name must appear exactly once; programs linked by
  // other suites may also be present.
  for (const auto& n : glres::programNames()) EXPECT_EQ(table->count(n), 1u) << n;
  const std::vector<std::string> names = glres::programNames();
  std::vector<std::string> ours;  // in name order, whatever else other tests linked
  // Keeps only the demo's names, so entries such as "t_good" from other tests don't change the
  // count; front and back check that the table iterates in sorted key order.
  for (const auto& [name, entry] : *table)
    if (std::count(names.begin(), names.end(), name)) ours.push_back(name);
  ASSERT_EQ(ours.size(), 13u);
  EXPECT_EQ(ours.front(), "buborek");
  EXPECT_EQ(ours.back(), "refraction");
}

TEST_F(Programs, EveryKeyTheEffectsUseResolves) {
  // Uniform keys per program. Array uniforms are keyed with a "[]" suffix; a plain "lights" key is
  // missing, as the MissingUniform test shows.
  const std::vector<std::string> bubble = {"refmap", "eyevec", "lights", "colors", "falloff", "radiussquare", "oneoverradius", "center"};
  const std::vector<std::string> light = {"lights[]", "colors[]", "falloff[]", "ambient"};
  const std::vector<std::string> hole = {"screencenter", "minalpha", "radius1", "radius2", "oneoverradiusdifference"};
  std::map<std::string, std::vector<std::string>> uniforms = {
      {"flatshading", light},
      {"refmap", {"lights[]", "colors[]", "falloff[]", "refmap", "eyevec"}},
      {"refraction", {"aspect", "normalmap", "lightmap", "refract_translate"}},
      {"parallax", {"tex", "hue", "asp", "angle", "angle1", "angle2", "zoom", "zoom1", "zoom2", "alpha", "alpha1", "alpha2", "center", "scale"}},
      {"buborek", bubble},
      {"buborek_metal", bubble},
      {"buborek_lyuk", bubble},
      {"buborek_metal_lyuk", bubble},
      {"noiz256", {"noiz", "fade", "offset", "texoffset"}},
  };
  // The _lyuk variants are the base list followed by the hole keys, appended after the map is
  // built.
  uniforms["flatshading_lyuk"] = light;
  uniforms["flatshading_lyuk"].insert(uniforms["flatshading_lyuk"].end(), hole.begin(), hole.end());
  uniforms["refmap_lyuk"] = uniforms["refmap"];
  uniforms["refmap_lyuk"].insert(uniforms["refmap_lyuk"].end(), hole.begin(), hole.end());

  const auto table = gl::linkedPrograms();
  for (const auto& [prog, keys] : uniforms) {
    // at() throws std::out_of_range if a program is absent, which ends the test with an exception
    // rather than a message.
    const auto& entry = table->at(prog);
    for (const auto& k : keys) {
      // ASSERT stops here, before the following .at(k) would throw for an absent key.
      ASSERT_EQ(entry.uniforms.count(k), 1u) << prog << " lacks uniform " << k;
      EXPECT_GE(entry.uniforms.at(k).location, 0) << prog << " " << k;
      // Fetching a location never fails by itself; get() is where a missing key throws, so this
      // also exercises the lookup path beyond the raw table.
      EXPECT_NO_THROW((void)gl::getUniformLoc(prog, k).get()) << prog << " " << k;
    }
  }
  // Light arrays have every element active: sizes 3 (flatshading) and 2 (refmap).
  EXPECT_EQ(table->at("flatshading").uniforms.at("lights[]").size, 3);
  // size is the element count of the array uniform, which is 3 in the _lyuk variant as well.
  EXPECT_EQ(table->at("flatshading_lyuk").uniforms.at("falloff[]").size, 3);
  EXPECT_EQ(table->at("refmap").uniforms.at("colors[]").size, 2);
  // rfind(k, 0) returns 0 only when k starts with "gl_", and npos otherwise.
  for (const auto& [k, e] : table->at("firstpass").uniforms) EXPECT_EQ(k.rfind("gl_", 0), 0u) << k;  // built-ins only
}

TEST_F(Programs, ParallaxAttributeIsNotAtLocationZero) {
  // get() throws base::Failure if the attribute is missing; the nonzero check is the point of the
  // test.
  const GLuint loc = gl::getAttribLoc("parallax", "parallax_xy").get();
  EXPECT_NE(loc, 0u);
  EXPECT_EQ(gl::linkedPrograms()->at("parallax").attributes.at("parallax_xy").size, 1);
}

TEST_F(Programs, SelectingByNameAndTheNotFoundLine) {
  // GL_CURRENT_PROGRAM comes back as a GLint, hence the cast before comparing with the stored
  // GLuint.
  gl::setShader("flatshading");
  GLint current = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_EQ(static_cast<GLuint>(current), gl::linkedPrograms()->at("flatshading").program);

  ::testing::internal::CaptureStdout();
  // An unknown name prints a line to standard output instead of throwing.
  gl::setShader("FlatShading");  // names are case-sensitive
  gl::setShader("FlatShading");  // reported on every call
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "shader program \"FlatShading\" not found!\nshader program \"FlatShading\" not found!\n");
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  // A failed selection leaves no program current: flatshading, selected above, is gone.
  EXPECT_EQ(current, 0);

  ::testing::internal::CaptureStdout();
  // On a miss, getProgram returns an empty value and prints the same not-found line.
  EXPECT_FALSE(gl::getProgram("nope").has_value());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "shader program \"nope\" not found!\n");
  EXPECT_EQ(gl::getProgram("refmap"), gl::linkedPrograms()->at("refmap").program);
}

TEST_F(Programs, MissingUniformEndsOnFirstUseWithItsMessage) {
  // Fetching a missing key does not fail; using it does.
  const gl::UniformLoc plain = gl::getUniformLoc("flatshading", "lights");  // the array is keyed "lights[]"
  // get() throws base::Failure, and the message names both the key and the program.
  try {
    (void)plain.get();
    FAIL() << "no failure";
  } catch (const base::Failure& e) {
    EXPECT_STREQ(e.what(), "uniform variable 'lights' in program 'flatshading' not found!");
  }
  // setUniform fails on a missing key at once, with no separate get().
  EXPECT_THROW(gl::setUniform("noiz256", "lights[0]", 1.0f), base::Failure);
  try {
    // attrib2 fails the same way, but its message says "vertex attribute".
    gl::attrib2("parallax", "xy", Vec2{0, 0});
    FAIL() << "no failure";
  } catch (const base::Failure& e) {
    EXPECT_STREQ(e.what(), "vertex attribute 'xy' in program 'parallax' not found!");
  }
}

// Unlike a missing key, a missing program fails during the fetch itself: the not-found line is
// printed first, then a Failure whose message mentions fromMaybe.
TEST_F(Programs, MissingProgramInALookupPrintsTheLineThenFails) {
  ::testing::internal::CaptureStdout();
  bool failed = false;
  try {
    (void)gl::getUniformLoc("nothere", "fade");
  } catch (const base::Failure& e) {
    failed = true;
    EXPECT_NE(std::string(e.what()).find("function fromMaybe"), std::string::npos) << e.what();
  }
  // The flag makes sure the throwing path was actually taken; a silent return would otherwise
  // pass.
  EXPECT_TRUE(failed);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "shader program \"nothere\" not found!\n");
}

TEST_F(Programs, UniformUploadsReachTheProgram) {
  // The uploads take only a location, so the program is made current first, since glUniform calls
  // apply to the current program.
  gl::setShader("flatshading");
  // Three vectors fill all three elements of lights[]; element 2 should read back as {7, 8, 9}.
  gl::unifrmL(gl::getUniformLoc("flatshading", "lights[]"), {Vec3{1, 2, 3}, Vec3{4, 5, 6}, Vec3{7, 8, 9}});
  gl::unifrmL(gl::getUniformLoc("flatshading", "falloff[]"), {0.5f, 1.5f, 2.5f});
  gl::setUniform("flatshading", "ambient", Vec3{0.25f, 0.5f, 0.75f});
  const GLuint prog = gl::linkedPrograms()->at("flatshading").program;
  // The raw GL entry points read values back by element name, independently of the table's own
  // locations.
  auto getfv = GLPROC(PFNGLGETUNIFORMFVPROC, glGetUniformfv);
  auto locOf = GLPROC(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation);
  float v[3] = {};
  getfv(prog, locOf(prog, "lights[2]"), v);
  EXPECT_EQ(v[0], 7.0f);
  EXPECT_EQ(v[2], 9.0f);
  getfv(prog, locOf(prog, "falloff[1]"), v);
  EXPECT_EQ(v[0], 1.5f);
  getfv(prog, locOf(prog, "ambient"), v);
  EXPECT_EQ(v[1], 0.5f);

  gl::setShader("noiz256");
  // Idx1<int32_t> uploads the integer 0 to "noiz".
  gl::unifrm(gl::getUniformLoc("noiz256", "noiz"), gl::Idx1<int32_t>{0});
  gl::unifrm(gl::getUniformLoc("noiz256", "texoffset"), Vec2{0.25f, 0.75f});
  const GLuint noiz = gl::linkedPrograms()->at("noiz256").program;
  getfv(noiz, locOf(noiz, "texoffset"), v);
  EXPECT_EQ(v[0], 0.25f);
  EXPECT_EQ(v[1], 0.75f);
  // Leaves no program current for the tests that follow.
  gl::clearShader();
}

// The line of `text` after the first one (the driver's first log line after the header).
std::string secondLine(const std::string& text) {
  // For "a\nbc\nd": a = 2, the next '\n' is at 4, and the result is "bc". With no '\n' at all,
  // npos + 1 wraps to 0 and the whole first line is returned.
  const std::size_t a = text.find('\n') + 1;
  return text.substr(a, text.find('\n', a) - a);
}

// Compile and link failures are reported and left out of the tables; standard error
// gets one line each, the files and the first line of the driver's log.
TEST(ShaderFailures, CompileAndLinkReports) {
  // Each standard-error line starts with the program name and ": ".
  const std::string prefix = base::programName() + ": ";
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // The first list holds vertex sources and the second fragment sources, so "t_ok" names one
  // shader of each kind.
  gl::precompile({{"t_ok", "#version 120\nvarying float q;\nvoid main() { q = 1.0; gl_Position = ftransform(); }\n"}},
                 {{"t_bad", "#version 120\nvoid main() { gl_FragColor = undefined_thing; }\n"},
                  {"t_ok", "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n"},
                  {"t_needs_r", "#version 120\nvarying float r;\nvoid main() { gl_FragColor = vec4(r); }\n"}});
  const std::string compileLog = ::testing::internal::GetCapturedStdout();
  const std::string compileErr = ::testing::internal::GetCapturedStderr();
  // rfind(..., 0) == 0 is a starts-with test.
  EXPECT_EQ(compileLog.rfind("compile error @ fragment shader \"t_bad\":\n", 0), 0u) << compileLog;
  EXPECT_FALSE(secondLine(compileLog).empty()) << compileLog;
  // Standard error names the file as Shaders/<name>.fsh and repeats only the driver's first log
  // line.
  EXPECT_EQ(compileErr, prefix + "Shaders/t_bad.fsh: " + secondLine(compileLog) + "\n");
  // A shader that fails to compile is left out of its table, while the good ones are kept.
  EXPECT_EQ(gl::compiledFragmentShaders().count("t_bad"), 0u);
  EXPECT_EQ(gl::compiledVertexShaders().count("t_ok"), 1u);

  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // "t_mismatch" reads a varying its vertex shader never writes: GLSL 1.20 refuses to link it.
  const bool all = gl::link({{"t_good", {{"t_ok"}, {"t_ok"}}}, {"t_mismatch", {{"t_ok"}, {"t_needs_r"}}}});
  const std::string linkLog = ::testing::internal::GetCapturedStdout();
  const std::string linkErr = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(all);
  EXPECT_EQ(linkLog.rfind("link error @ shader program \"t_mismatch\":\n", 0), 0u) << linkLog;
  EXPECT_FALSE(secondLine(linkLog).empty()) << linkLog;
  // For a link failure, both source files are listed, comma-separated.
  EXPECT_EQ(linkErr, prefix + "Shaders/t_ok.vsh, Shaders/t_needs_r.fsh: " + secondLine(linkLog) + "\n");
  EXPECT_EQ(gl::linkedPrograms()->count("t_good"), 1u);
  EXPECT_EQ(gl::linkedPrograms()->count("t_mismatch"), 0u);

  // A program naming a shader that did not compile stops the linking.
  EXPECT_THROW(gl::link({{"t_broken", {{"t_ok"}, {"t_bad"}}}}), base::Failure);
}

TEST(ShaderFailures, MissingSourceFileNamesItsPath) {
  // The scratch directory makes the relative "Shaders/" paths resolve to the demo's folder.
  glres::ScratchDemoDir dir;
  const auto before = gl::compiledVertexShaders();
  try {
    // Here flatshading is a vertex name and "no_such_shader" a fragment name; the missing file
    // makes the call throw, with its path in the message.
    gl::loadShaders({"flatshading"}, {"no_such_shader"});
    FAIL() << "no failure";
  } catch (const base::Failure& e) {
    EXPECT_NE(std::string(e.what()).find("Shaders/no_such_shader.fsh"), std::string::npos) << e.what();
  }
  EXPECT_EQ(gl::compiledVertexShaders(), before);  // nothing compiled before every file was read
}

}  // namespace
