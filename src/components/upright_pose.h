// Where a thing of the 3D scene stands on a screen taller than it is wide (a
// phone held upright), where the landscape arrangement would leave it off the
// screen or small: the upright place and turn replace the built ones while the
// screen stands upright, and the built ones come back when it is turned; or,
// for what has no room upright, it is not drawn there.
// For things no animator moves (a display, a note to tap, a board).
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

class UprightPose : public engine::Component {
 public:
  glm::vec3 position{0.0f};
  std::optional<glm::vec3> euler;  // degrees; none: the built turn
  bool hidden = false;              // upright it and what it holds are not drawn (and keep their place)

 protected:
  void awake() override { apply(); }
  void update() override { apply(); }

 private:
  void apply() {
    engine::Transform& t = transform();
    if (!built_position_) {
      built_position_ = t.local_position;
      built_rotation_ = t.local_rotation;
    }
    const glm::ivec2 screen = engine().screen_size();
    const bool upright = screen.x > 0 && screen.y > screen.x;
    if (hidden) {
      show(t, !upright);
      return;
    }
    if (upright) {
      t.local_position = position;
      if (euler) t.set_local_euler(*euler);
      else t.local_rotation = built_rotation_;
    } else {
      t.local_position = *built_position_;
      t.local_rotation = built_rotation_;
    }
  }

  static void show(engine::Transform& t, bool shown) {
    engine::GameObject& o = t.game_object();
    if (auto* mesh = o.get<engine::MeshRenderer>()) mesh->set_enabled(shown);
    if (auto* text = o.get<engine::TextMesh>()) text->set_enabled(shown);
    for (engine::Transform* c : t.children()) show(*c, shown);
  }

  std::optional<glm::vec3> built_position_;
  glm::quat built_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};
