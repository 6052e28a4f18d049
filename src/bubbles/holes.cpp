/*
 * Each uniform name resolves to a location in whichever linked program is current when the object
 * is made, or to -1.
 */
#include "bubbles/holes.hpp"

namespace bubbles {

CurrentProgramLocations::CurrentProgramLocations() : table_(gl::linkedPrograms()) {
  GLint current = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  // With no program current (0) or no table, entry_ stays null. Holding table_ keeps the entry
  // that entry_ points into alive.
  if (current <= 0 || !table_) return;
  for (const auto& [name, entry] : *table_)
    if (entry.program == static_cast<GLuint>(current)) {
      entry_ = &entry;
      return;
    }
}

GLint CurrentProgramLocations::operator()(const char* key) const {
  if (!entry_) return -1;
  const auto it = entry_->uniforms.find(key);
  return it == entry_->uniforms.end() ? -1 : it->second.location;
}

}  // namespace bubbles
