// Shader sources, compilation, program linking with location tables, program
// selection and uniform and attribute access by name.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gl/uniform.hpp"
#include "math/vec.hpp"

namespace gl {

// ---- sources and compilation ------------------------------------------------------

// Shader name -> source text (ordered by character code, case-sensitive).
using ShaderSources = std::map<std::string, std::string>;

// Reads "Shaders/<name>.vsh" for every vertex name and then "Shaders/<name>.fsh" for every
// fragment name (relative to the working directory), all before any shader is compiled,
// and compiles them. A file that cannot be opened fails naming its path.
void loadShaders(const std::vector<std::string>& vertexNames, const std::vector<std::string>& fragmentNames);
void loadVertexShaders(const std::vector<std::string>& vertexNames);
void loadFragmentShaders(const std::vector<std::string>& fragmentNames);

// Creates and compiles every shader of both tables, vertex shaders first, each kind in
// name order; those that compile go into their cache, the others are reported on
// standard output ("compile error @ vertex shader \"name\":" and the driver's log) and
// with one line on standard error, "<program>: Shaders/<name>.vsh: " (or .fsh) and the
// log's first line.
void precompile(const ShaderSources& vertexSources, const ShaderSources& fragmentSources);

// The compiled-shader caches: name -> GL shader object.
std::map<std::string, GLuint> compiledVertexShaders();
std::map<std::string, GLuint> compiledFragmentShaders();

// No program current (fixed-function pipeline).
void clearShader();

// ---- linking and location tables --------------------------------------------------

// One active variable: reported array size, reported type, location.
struct LocEntry {
  GLint size = 0;
  GLenum type = 0;
  GLint location = -1;
};
// The tables compare names transparently: a lookup by std::string_view or C string makes
// no std::string (no heap memory for a name longer than the small-string buffer).
using LocationTable = std::map<std::string, LocEntry, std::less<>>;

struct ProgramEntry {
  GLuint program = 0;
  LocationTable attributes;
  LocationTable uniforms;
};
using ProgramTable = std::map<std::string, ProgramEntry, std::less<>>;

// Program name -> (vertex shader names, fragment shader names).
using ProgramDefs = std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>>;

// The key of an active variable: the reported name when the size is 1; otherwise its
// leading identifier (letters, digits, '_') followed by "[]" ("lights[0]" of size 3 -> "lights[]").
std::string locationKey(const std::string& reportedName, GLint size);

// Links every program of `defs` in name order from the compiled shaders and records each
// one that links, with its attribute and uniform tables. A program that does not link is
// reported on standard output ("link error @ shader program \"name\":" and the log), with
// one line on standard error naming its shader files and the log's first line, and is
// left out. A shader that is not in its cache (it failed to compile) ends the call with
// the fromMaybe failure. Returns true when every program of `defs` linked.
bool link(const ProgramDefs& defs);

// The program table as it is now (a snapshot; never changes once taken).
std::shared_ptr<const ProgramTable> linkedPrograms();

// ---- selection and access ---------------------------------------------------------

// Names are passed as views: the lookups copy nothing.

// Makes the program current; a name not in the table writes
// `shader program "<name>" not found!` on standard output and makes program 0 current.
void setShader(std::string_view name);

// The program object, or nothing (after writing the not-found line).
std::optional<GLuint> getProgram(std::string_view name);
// The program object; a missing one writes the not-found line and fails with fromMaybe.
GLuint getProgram1(std::string_view name);

// A uniform location found by key. A key the program lacks is reported only when the
// location is used: "uniform variable '<key>' in program '<program>' not found!". Only a
// missing key keeps copies of the names for that message.
class UniformLoc {
 public:
  explicit UniformLoc(GLint loc) : loc_(loc) {}
  UniformLoc(std::string_view program, std::string_view key) : program_(program), key_(key) {}
  GLint get() const;
  operator GLint() const { return get(); }  // NOLINT: used where GL takes a location

 private:
  std::optional<GLint> loc_;
  std::string program_, key_;
};

// An attribute location found by key; a missing key is reported when it is used:
// "vertex attribute '<key>' in program '<program>' not found!".
class AttribLoc {
 public:
  explicit AttribLoc(GLuint loc) : loc_(loc) {}
  AttribLoc(std::string_view program, std::string_view key) : program_(program), key_(key) {}
  GLuint get() const;
  operator GLuint() const { return get(); }  // NOLINT

 private:
  std::optional<GLuint> loc_;
  std::string program_, key_;
};

// A program not in the table writes the not-found line and fails with fromMaybe at once.
UniformLoc getUniformLoc(std::string_view program, std::string_view key);
AttribLoc getAttribLoc(std::string_view program, std::string_view key);

template <class T>
void setUniform(std::string_view program, std::string_view key, const T& v) {
  const UniformLoc loc = getUniformLoc(program, key);
  unifrm(loc.get(), v);
}
template <class T>
void setUniformL(std::string_view program, std::string_view key, const std::vector<T>& list) {
  const UniformLoc loc = getUniformLoc(program, key);
  unifrmL(loc.get(), list);
}

// Generic vertex attributes of 32-bit floats.
void vertexAttrib1f(GLuint index, float x);
void vertexAttrib2f(GLuint index, float x, float y);
void vertexAttrib3f(GLuint index, float x, float y, float z);
void vertexAttrib4f(GLuint index, float x, float y, float z, float w);

void setAttribute1(std::string_view program, std::string_view key, float x);
void setAttribute2(std::string_view program, std::string_view key, float x, float y);
void setAttribute3(std::string_view program, std::string_view key, float x, float y, float z);
void setAttribute4(std::string_view program, std::string_view key, float x, float y, float z, float w);
void attrib1(std::string_view program, std::string_view key, float v);
void attrib2(std::string_view program, std::string_view key, Vec2 v);
void attrib3(std::string_view program, std::string_view key, Vec3 v);
void attrib4(std::string_view program, std::string_view key, Vec4 v);

// The host's program table: the 13 programs, each made of the vertex and fragment shader
// of its own name, and the name lists for loadShaders (program-name order, first occurrence kept).
ProgramDefs programDefsOf(const std::vector<std::string>& programNames);
std::vector<std::string> vertexShaderNames(const ProgramDefs& defs);
std::vector<std::string> fragmentShaderNames(const ProgramDefs& defs);

}  // namespace gl
