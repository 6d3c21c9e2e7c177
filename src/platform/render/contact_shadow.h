// Contact shadows: a soft dark blob on the surface under each thing that
// stands or lies on something, darkest where it touches and fading as it
// lifts (a note carried over the table, a coin in the air). Blobs are drawn
// only; nothing of the game's state knows them.
//
// The rule, over the opaque meshes of a view: a caster is each mesh, or a
// whole tree under a `ContactShadow` (a person: one shadow at the feet, none
// of the parts on each other). Its support is the highest other mesh whose
// top lies below the caster's middle, whose footprint holds the caster's
// centre and is at least three times the caster's: so a note lies on the
// table, a head does not cast onto the shoulders and a coin onto its equal.
// Things narrower than 4 cm (print on a page, trims, wires) cast none, nor a
// rug (wide and flat on its support); wide things cast lighter shadows, and
// the widest (a table top over the floor) none: too faint to see.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"

namespace engine {

// The tree under this object casts one shadow as a whole.
class ContactShadow : public Component {};

struct ShadowBody {
  glm::mat4 box{1.0f};  // maps the unit box [-0.5, 0.5]^3 onto what the mesh covers in the world
  int group = -1;       // bodies of one group (>= 0) cast one shadow together
  bool casts = true;    // false: a surface only
  bool round = false;   // a sphere, cylinder or capsule: its blob is round, a box's a rounded square
};

// A blob: a quad with corners centre -a -b, +a -b, +a +b, -a +b, lying on the
// support, dark over the caster's footprint and fading out beyond it;
// strength 1 where a small caster touches.
struct ShadowBlob {
  glm::vec3 centre{0.0f};
  glm::vec3 a{0.0f}, b{0.0f};
  float strength = 0.0f;
  bool round = false;
};

// light: the direction the key light travels (its shadow leans that way).
std::vector<ShadowBlob> contact_blobs(const std::vector<ShadowBody>& bodies, glm::vec3 light);

}  // namespace engine
