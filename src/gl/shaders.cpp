/*
 * Reads shader sources from the Shaders directory and compiles them into per-kind caches mapping
 * names to shader objects. Programs are then linked from those caches, and program, uniform and
 * attribute locations are served by name. The three tables are process-wide copy-on-write cells:
 * writers copy the map under the lock and swap it in, while readers keep a shared_ptr snapshot
 * that stays valid after later replacements. The order of calls is to load or precompile first,
 * then link, then use setShader and the location getters. Compile and link failures are printed
 * with the driver log on standard output and summarised on standard error.
 */
#include "gl/shaders.hpp"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>

#include "base/failure.hpp"
#include "gl/procs.hpp"
#include "base/helpers.hpp"

namespace gl {

namespace {

// A process-wide table behind its own lock; readers take a snapshot and release the lock.
template <class T>
struct TableCell {
  std::mutex lock;
  std::shared_ptr<const T> value = std::make_shared<const T>();

  // Only the pointer copy happens under the lock. The caller's snapshot is untouched by any later
  // update.
  std::shared_ptr<const T> read() {
    std::lock_guard<std::mutex> g(lock);
    return value;
  }
  template <class F>
  void update(F&& f) {
    std::lock_guard<std::mutex> g(lock);
    // Every update copies the whole map, so old snapshots never change.
    auto next = std::make_shared<T>(*value);
    f(*next);  // a throw leaves the old table in place
    value = std::move(next);
  }
};

using ShaderCache = std::map<std::string, GLuint>;

// Each cell is created on first use and lives until the process exits.
TableCell<ShaderCache>& vertexCache() {
  static TableCell<ShaderCache> c;
  return c;
}
TableCell<ShaderCache>& fragmentCache() {
  static TableCell<ShaderCache> c;
  return c;
}
TableCell<ProgramTable>& programCell() {
  static TableCell<ProgramTable> c;
  return c;
}

// A failure throws base::Failure carrying the path.
std::string readSource(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw base::Failure(path + ": openFile: does not exist (" + std::strerror(errno) + ")");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw base::Failure(path + ": hGetContents: read error");
  return text;
}

// Any kind other than GL_VERTEX_SHADER takes the fragment suffix: "water" is Shaders/water.vsh as
// a vertex shader and Shaders/water.fsh as a fragment shader.
const char* extensionOf(GLenum kind) { return kind == GL_VERTEX_SHADER ? ".vsh" : ".fsh"; }

// The file a shader's source comes from.
std::string shaderFile(const std::string& name, GLenum kind) { return "Shaders/" + name + extensionOf(kind); }

ShaderSources readAll(const std::vector<std::string>& names, GLenum kind) {
  ShaderSources table;
  for (const auto& n : names) table[n] = readSource(shaderFile(n, kind));  // a repeat: the later wins
  return table;
}

// "<program>: <files>: <first line of the driver's log>" on standard error, after what
// standard output holds so far (the full log is there).
void reportOnStderr(const std::string& files, const std::string& log, const char* noLog) {
  std::cout.flush();
  // Only the text before the first newline is kept. An empty log, or one starting with a newline,
  // prints noLog instead.
  const std::string first = log.substr(0, log.find('\n'));
  std::cerr << base::programName() << ": " << files << ": " << (first.empty() ? noLog : first) << std::endl;
}

// The info log of a shader or program object through its pair of GL queries (length, then
// text), without the terminating NUL; empty when there is none.
template <class GetIv, class GetLog>
std::string infoLog(GLuint object, GetIv getIv, GetLog getLog) {
  GLint len = 0;
  getIv(object, GL_INFO_LOG_LENGTH, &len);
  // GL_INFO_LOG_LENGTH counts the terminating NUL, so a length of 1 yields an empty string.
  if (len <= 0) return {};
  std::string buf(static_cast<std::size_t>(len), '\0');
  getLog(object, len, nullptr, buf.data());
  // This drops the NUL the driver wrote. The string holds len bytes, so that write fits.
  buf.resize(static_cast<std::size_t>(len - 1));
  return buf;
}

std::string shaderLog(GLuint shader) {
  return infoLog(shader, GLPROC(PFNGLGETSHADERIVPROC, glGetShaderiv),
                 GLPROC(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog));
}

std::string programLog(GLuint program) {
  return infoLog(program, GLPROC(PFNGLGETPROGRAMIVPROC, glGetProgramiv),
                 GLPROC(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog));
}

// All shader objects are created first, then filled and compiled in the map's key order. A failed
// shader is reported and left out of the cache. A compiled one replaces any cached entry of the
// same name.
void compilePass(const ShaderSources& sources, GLenum kind, TableCell<ShaderCache>& cache) {
  const char* kindName = kind == GL_VERTEX_SHADER ? "vertex" : "fragment";
  if (sources.empty()) return;
  std::vector<GLuint> objects;
  objects.reserve(sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i) objects.push_back(GLPROC(PFNGLCREATESHADERPROC, glCreateShader)(kind));
  std::size_t i = 0;
  for (const auto& [name, text] : sources) {
    const GLuint shader = objects[i++];
    const GLchar* str = text.data();
    const GLint len = static_cast<GLint>(text.size());
    GLPROC(PFNGLSHADERSOURCEPROC, glShaderSource)(shader, 1, &str, &len);
    GLPROC(PFNGLCOMPILESHADERPROC, glCompileShader)(shader);
    GLint status = 0;
    GLPROC(PFNGLGETSHADERIVPROC, glGetShaderiv)(shader, GL_COMPILE_STATUS, &status);
    if (status == 0) {
      std::cout << "compile error @ " << kindName << " shader \"" << name << "\":\n";
      const std::string log = shaderLog(shader);
      std::cout << log << "\n";
      reportOnStderr(shaderFile(name, kind), log, "does not compile (the driver gives no log)");
      continue;
    }
    // Each shader is published on its own, so a later failure in the same pass leaves earlier
    // successes cached.
    cache.update([&, n = name](ShaderCache& c) { c[n] = shader; });
  }
}

// The active variables of one kind: (reported name, size, type) by index.
struct Active {
  std::string name;
  GLint size;
  GLenum type;
};

// Names are read into one buffer sized by the longest active name. Each reported length is clamped
// to 0..bufLen so the substring stays inside that buffer.
std::vector<Active> activeVariables(GLuint program, bool uniforms) {
  GLint count = 0, maxLen = 0;
  auto getiv = GLPROC(PFNGLGETPROGRAMIVPROC, glGetProgramiv);
  getiv(program, uniforms ? GL_ACTIVE_UNIFORMS : GL_ACTIVE_ATTRIBUTES, &count);
  getiv(program, uniforms ? GL_ACTIVE_UNIFORM_MAX_LENGTH : GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLen);
  std::vector<Active> out;
  if (count <= 0) return out;
  // maxLen includes the NUL. A zero maxLen still gets a one-byte buffer.
  const GLsizei bufLen = maxLen > 0 ? maxLen : 1;
  std::string buf(static_cast<std::size_t>(bufLen), '\0');
  for (GLint i = 0; i < count; ++i) {
    GLsizei len = 0;
    GLint size = 0;
    GLenum type = 0;
    if (uniforms)
      GLPROC(PFNGLGETACTIVEUNIFORMPROC, glGetActiveUniform)(program, static_cast<GLuint>(i), bufLen, &len, &size, &type, buf.data());
    else
      GLPROC(PFNGLGETACTIVEATTRIBPROC, glGetActiveAttrib)(program, static_cast<GLuint>(i), bufLen, &len, &size, &type, buf.data());
    if (len < 0) len = 0;
    if (len > bufLen) len = bufLen;
    out.push_back({buf.substr(0, static_cast<std::size_t>(len)), size, type});
  }
  return out;
}

// Sets the program's attached shaders to exactly `wanted` (attach missing ones in order, detach the rest).
void attachExactly(GLuint program, const std::vector<GLuint>& wanted) {
  GLint n = 0;
  GLPROC(PFNGLGETPROGRAMIVPROC, glGetProgramiv)(program, GL_ATTACHED_SHADERS, &n);
  std::vector<GLuint> attached(static_cast<std::size_t>(n > 0 ? n : 0));
  if (n > 0) {
    GLsizei got = 0;
    GLPROC(PFNGLGETATTACHEDSHADERSPROC, glGetAttachedShaders)(program, n, &got, attached.data());
    attached.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  }
  std::set<GLuint> have(attached.begin(), attached.end());
  const std::set<GLuint> want(wanted.begin(), wanted.end());
  // have gains each shader as it is attached, so duplicates in wanted are attached once. With {3,
  // 5} attached and {5, 7} wanted, 7 is attached and 3 is detached.
  for (GLuint s : wanted)
    if (have.insert(s).second) GLPROC(PFNGLATTACHSHADERPROC, glAttachShader)(program, s);
  for (GLuint s : attached)
    if (!want.count(s)) GLPROC(PFNGLDETACHSHADERPROC, glDetachShader)(program, s);
}

void writeNotFound(std::string_view name) {
  std::cout << "shader program \"" << name << "\" not found!\n";
  std::cout.flush();
}

// The entry of `name` in the table snapshot `table` (which keeps it alive), or null after
// the not-found line. Nothing is copied, so the per-frame lookups need no heap memory.
const ProgramEntry* lookupProgramEntry(std::string_view name, std::shared_ptr<const ProgramTable>& table) {
  // The snapshot is stored in the caller's table, so the returned entry pointer outlives this
  // call.
  table = programCell().read();
  auto it = table->find(name);
  if (it == table->end()) {
    writeNotFound(name);
    return nullptr;
  }
  return &it->second;
}

// The entry, or the fromMaybe failure after the not-found line.
const ProgramEntry& requireProgramEntry(std::string_view name, std::shared_ptr<const ProgramTable>& table) {
  const ProgramEntry* entry = lookupProgramEntry(name, table);
  if (!entry) base::throw_fromMaybe();
  return *entry;
}

}  // namespace

// ---- sources and compilation ------------------------------------------------------

void loadShaders(const std::vector<std::string>& vertexNames, const std::vector<std::string>& fragmentNames) {
  // Both kinds are read before either is compiled, so an unreadable file of either kind stops
  // everything before any compiling.
  ShaderSources vs = readAll(vertexNames, GL_VERTEX_SHADER);
  ShaderSources fs = readAll(fragmentNames, GL_FRAGMENT_SHADER);
  precompile(vs, fs);
}

// The empty fragment table makes its compile pass return at once.
void loadVertexShaders(const std::vector<std::string>& vertexNames) { precompile(readAll(vertexNames, GL_VERTEX_SHADER), {}); }

void loadFragmentShaders(const std::vector<std::string>& fragmentNames) {
  precompile({}, readAll(fragmentNames, GL_FRAGMENT_SHADER));
}

// Vertex shaders are compiled before fragment shaders. Each pass adds to its own cache, so shaders
// from earlier calls stay available for linking.
void precompile(const ShaderSources& vertexSources, const ShaderSources& fragmentSources) {
  compilePass(vertexSources, GL_VERTEX_SHADER, vertexCache());
  compilePass(fragmentSources, GL_FRAGMENT_SHADER, fragmentCache());
}

// Returns a copy of the current map, detached from later compiles.
std::map<std::string, GLuint> compiledVertexShaders() { return *vertexCache().read(); }
std::map<std::string, GLuint> compiledFragmentShaders() { return *fragmentCache().read(); }

// Program 0 returns drawing to the fixed-function pipeline.
void clearShader() { GLPROC(PFNGLUSEPROGRAMPROC, glUseProgram)(0); }

// ---- linking ----------------------------------------------------------------------

std::string locationKey(const std::string& reportedName, GLint size) {
  // A variable of size 1 keeps its reported name. An array is keyed by its leading identifier plus
  // "[]": a size-4 uniform reported as "lights[0]" becomes "lights[]". Bytes at or above 0x80
  // count as identifier characters, and the scan stops at the first other character.
  if (size == 1) return reportedName;
  std::size_t end = 0;
  while (end < reportedName.size()) {
    const unsigned char ch = static_cast<unsigned char>(reportedName[end]);
    if (!(std::isalnum(ch) || ch == '_' || ch >= 0x80)) break;
    ++end;
  }
  return reportedName.substr(0, end) + "[]";
}

bool link(const ProgramDefs& defs) {
  std::vector<GLuint> programs;
  programs.reserve(defs.size());
  // One program object is created for each definition up front, whether or not it links.
  for (std::size_t i = 0; i < defs.size(); ++i) programs.push_back(GLPROC(PFNGLCREATEPROGRAMPROC, glCreateProgram)());
  // Both caches are read once, so shaders cached after this point are not used by this call.
  const auto vs = vertexCache().read();
  const auto fs = fragmentCache().read();
  bool all = true;
  std::size_t i = 0;
  for (const auto& [name, shaders] : defs) {
    const GLuint program = programs[i++];
    // A shader missing from its cache (it did not compile) stops here, after the ones
    // listed before it are attached.
    std::vector<GLuint> wanted;
    auto want = [&](const ShaderCache& cache, const std::string& shaderName) {
      auto it = cache.find(shaderName);
      if (it == cache.end()) {
        attachExactly(program, wanted);
        (void)base::fromMaybe(std::optional<GLuint>());
      }
      wanted.push_back(it->second);
    };
    // wanted follows the listed order: vertex names first, then fragment names.
    for (const auto& v : shaders.first) want(*vs, v);
    for (const auto& f : shaders.second) want(*fs, f);
    attachExactly(program, wanted);
    GLPROC(PFNGLLINKPROGRAMPROC, glLinkProgram)(program);
    GLint status = 0;
    GLPROC(PFNGLGETPROGRAMIVPROC, glGetProgramiv)(program, GL_LINK_STATUS, &status);
    // A failed link is reported and leaves any earlier table entry of that name untouched. The
    // remaining programs are still linked, and the call returns false.
    if (status == 0) {
      all = false;
      std::cout << "link error @ shader program \"" << name << "\":\n";
      const std::string log = programLog(program);
      std::cout << log << "\n";
      std::string files;
      // The stderr summary lists every source file of the program, vertex files first, separated
      // by ", ".
      for (const auto& v : shaders.first) files += (files.empty() ? "" : ", ") + shaderFile(v, GL_VERTEX_SHADER);
      for (const auto& f : shaders.second) files += (files.empty() ? "" : ", ") + shaderFile(f, GL_FRAGMENT_SHADER);
      reportOnStderr(files, log, "do not link (the driver gives no log)");
      continue;
    }
    const auto attribs = activeVariables(program, false);
    const auto uniforms = activeVariables(program, true);
    ProgramEntry entry;
    entry.program = program;
    for (const auto& a : attribs) {
      // The location is looked up by the reported name, such as "lights[0]", while the stored key
      // is "lights[]".
      const GLint loc = GLPROC(PFNGLGETATTRIBLOCATIONPROC, glGetAttribLocation)(program, a.name.c_str());
      entry.attributes[locationKey(a.name, a.size)] = {a.size, a.type, loc};
    }
    for (const auto& u : uniforms) {
      const GLint loc = GLPROC(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)(program, u.name.c_str());
      entry.uniforms[locationKey(u.name, u.size)] = {u.size, u.type, loc};
    }
    // The entry goes into a fresh copy of the table and replaces any earlier program of that name.
    // Readers holding the old snapshot keep the old entry.
    programCell().update([&, n = name](ProgramTable& t) { t[n] = std::move(entry); });
  }
  return all;
}

std::shared_ptr<const ProgramTable> linkedPrograms() { return programCell().read(); }

// ---- selection and access ---------------------------------------------------------

void setShader(std::string_view name) {
  // An unknown name prints the not-found line and selects program 0.
  std::shared_ptr<const ProgramTable> table;
  const ProgramEntry* entry = lookupProgramEntry(name, table);
  GLPROC(PFNGLUSEPROGRAMPROC, glUseProgram)(entry ? entry->program : 0);
}

std::optional<GLuint> getProgram(std::string_view name) {
  std::shared_ptr<const ProgramTable> table;
  const ProgramEntry* entry = lookupProgramEntry(name, table);
  if (!entry) return std::nullopt;
  return entry->program;
}

// base::fromMaybe turns a missing program into its failure, after the not-found line is printed.
GLuint getProgram1(std::string_view name) { return base::fromMaybe(getProgram(name)); }

GLint UniformLoc::get() const {
  // A key absent at lookup time fails only here, when the location is used, with a message naming
  // both the key and the program.
  if (!loc_) base::errorCall("uniform variable '" + key_ + "' in program '" + program_ + "' not found!");
  return *loc_;
}

GLuint AttribLoc::get() const {
  if (!loc_) base::errorCall("vertex attribute '" + key_ + "' in program '" + program_ + "' not found!");
  return *loc_;
}

// A missing program ends in throw_fromMaybe at once. A missing key returns a UniformLoc holding
// the names, which fails only on get().
UniformLoc getUniformLoc(std::string_view program, std::string_view key) {
  std::shared_ptr<const ProgramTable> table;
  const ProgramEntry& entry = requireProgramEntry(program, table);
  auto it = entry.uniforms.find(key);
  if (it == entry.uniforms.end()) return UniformLoc(program, key);
  return UniformLoc(it->second.location);
}

AttribLoc getAttribLoc(std::string_view program, std::string_view key) {
  std::shared_ptr<const ProgramTable> table;
  const ProgramEntry& entry = requireProgramEntry(program, table);
  auto it = entry.attributes.find(key);
  if (it == entry.attributes.end()) return AttribLoc(program, key);
  return AttribLoc(static_cast<GLuint>(it->second.location));
}

void vertexAttrib1f(GLuint i, float x) { GLPROC(PFNGLVERTEXATTRIB1FPROC, glVertexAttrib1f)(i, x); }
void vertexAttrib2f(GLuint i, float x, float y) { GLPROC(PFNGLVERTEXATTRIB2FPROC, glVertexAttrib2f)(i, x, y); }
void vertexAttrib3f(GLuint i, float x, float y, float z) {
  GLPROC(PFNGLVERTEXATTRIB3FPROC, glVertexAttrib3f)(i, x, y, z);
}
void vertexAttrib4f(GLuint i, float x, float y, float z, float w) {
  GLPROC(PFNGLVERTEXATTRIB4FPROC, glVertexAttrib4f)(i, x, y, z, w);
}

// Each call resolves the program and key by name, so an absent attribute fails in AttribLoc::get
// before any GL call.
void setAttribute1(std::string_view p, std::string_view k, float x) { vertexAttrib1f(getAttribLoc(p, k).get(), x); }
void setAttribute2(std::string_view p, std::string_view k, float x, float y) {
  vertexAttrib2f(getAttribLoc(p, k).get(), x, y);
}
void setAttribute3(std::string_view p, std::string_view k, float x, float y, float z) {
  vertexAttrib3f(getAttribLoc(p, k).get(), x, y, z);
}
void setAttribute4(std::string_view p, std::string_view k, float x, float y, float z, float w) {
  vertexAttrib4f(getAttribLoc(p, k).get(), x, y, z, w);
}
void attrib1(std::string_view p, std::string_view k, float v) { setAttribute1(p, k, v); }
void attrib2(std::string_view p, std::string_view k, Vec2 v) { setAttribute2(p, k, v.x, v.y); }
void attrib3(std::string_view p, std::string_view k, Vec3 v) { setAttribute3(p, k, v.x, v.y, v.z); }
void attrib4(std::string_view p, std::string_view k, Vec4 v) { setAttribute4(p, k, v.x, v.y, v.z, v.w); }

// Each program uses the vertex and fragment shader of its own name: "water" becomes ({"water"},
// {"water"}).
ProgramDefs programDefsOf(const std::vector<std::string>& programNames) {
  ProgramDefs defs;
  for (const auto& n : programNames) defs[n] = {{n}, {n}};
  return defs;
}

namespace {
// Names are gathered in program-key order, and each one appears once, at its first use.
std::vector<std::string> namesOf(const ProgramDefs& defs, bool vertex) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const auto& [p, s] : defs)
    for (const auto& n : vertex ? s.first : s.second)
      if (seen.insert(n).second) out.push_back(n);
  return out;
}
}  // namespace

std::vector<std::string> vertexShaderNames(const ProgramDefs& defs) { return namesOf(defs, true); }
std::vector<std::string> fragmentShaderNames(const ProgramDefs& defs) { return namesOf(defs, false); }

}  // namespace gl
