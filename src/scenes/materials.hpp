// The textures and meshes that several scenes share, built once at start-up by precalc
// and afterwards only read. They live in one object, created by precalc; each value sits
// in a cell of its own, filled exactly once.
#pragma once
#include <GL/gl.h>

#include <memory>
#include <optional>
#include <string>

#include "base/cell.hpp"
#include "math/vec.hpp"
#include "mesh/vtxar.hpp"

namespace scenes {

// One cell that is filled once and then read. Reading it while it is still empty ends the
// run with a message naming the cell (it never waits).
template <class T>
class MaterialCell {
 public:
  explicit MaterialCell(const char* name) : name_(name) {}
  void fill(T v) { cell_.replace(std::move(v)); }
  bool filled() const {
    return cell_.modify([](const std::optional<T>& v) { return v.has_value(); });
  }
  // Takes the value and puts it straight back.
  T get() const {
    return cell_.modify([this](const std::optional<T>& v) -> T {
      if (!v) emptyRead(name_);
      return *v;
    });
  }
  const char* name() const { return name_; }

 private:
  [[noreturn]] static void emptyRead(const char* name);
  const char* name_;
  mutable base::Cell<std::optional<T>> cell_;
};

struct Materials {
  MaterialCell<GLuint> refmaptex{"refmaptex"};    // the "kavics" cube map
  MaterialCell<GLuint> lightmap{"lightmap"};      // light from straight above, 128 texels a face
  MaterialCell<GLuint> normalmap1{"normalmap1"};  // from "bumptextura01.png"
  MaterialCell<GLuint> normalmap2{"normalmap2"};  // from "bumptextura02.png"
  MaterialCell<GLuint> normalmap{"normalmap"};    // never filled
  MaterialCell<mesh::VtxAr> doublealien{"doublealien"};
  MaterialCell<mesh::VtxAr> singlealien{"singlealien"};
  // The fractal cube of fixed parameters, built here rather than at its first use so
  // that the show never stalls mid-scene.
  MaterialCell<mesh::VtxAr> cannedfraktal{"cannedfraktal"};
};

// The process's materials, made by precalc. Asking before precalc ran ends the run with a
// message saying so.
const Materials& materials();

// Builds every material, in this order: refmaptex, lightmap, normalmap1, normalmap2,
// doublealien, singlealien, then the canned fractal cube. Needs a GL context and the data folder. Runs once, in the init
// action; a second run replaces the object.
void precalc();

// The grey of the light map in a direction: (v, v, v) with v = z^1.5 for z > 0, else 0.
Vec3 light(Vec3 d);
// The test colour 0.5 + 0.4 * d per component.
Vec3 testCubeColour(Vec3 d);
// Cube maps of 128 texels a face with RGB bytes and linear filtering: the light map and
// a test map of the test colour.
GLuint mkLightmap();
GLuint mkTestCubeMap();

}  // namespace scenes
