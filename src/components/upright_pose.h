// Where a thing of the 3D scene stands on a screen taller than it is wide (a
// phone held upright), where the landscape arrangement would leave it off the
// screen or small: the upright place and turn replace the built ones while the
// screen stands upright, and the built ones come back when it is turned; or,
// for what only the upright arrangement needs (a stand), it is drawn only there.
// For things no animator moves (a display, a note to tap, a board).
// And UprightShift: for a thing an animator flies somewhere the upright
// arrangement puts elsewhere (a signed paper into its tray).
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/anim/animator.h"
#include "platform/render/mesh_renderer.h"

inline bool screen_upright(const engine::Engine& e) {
  const glm::ivec2 screen = e.screen_size();
  return screen.x > 0 && screen.y > screen.x;
}

class UprightPose : public engine::Component {
 public:
  glm::vec3 position{0.0f};
  std::optional<glm::vec3> euler;  // degrees; none: the built turn
  std::optional<float> scale;       // times the built size; none: the built size
  bool only_upright = false;        // it and what it holds are drawn only upright, in their built place

 protected:
  void awake() override { apply(); }
  void update() override { apply(); }

 private:
  void apply() {
    engine::Transform& t = transform();
    if (!built_position_) {
      built_position_ = t.local_position;
      built_rotation_ = t.local_rotation;
      built_scale_ = t.local_scale;
    }
    const bool upright = screen_upright(engine());
    if (only_upright) {
      show(t, upright);
      return;
    }
    if (upright) {
      t.local_position = position;
      if (euler) t.set_local_euler(*euler);
      else t.local_rotation = built_rotation_;
      if (scale) t.local_scale = built_scale_ * *scale;
    } else {
      t.local_position = *built_position_;
      t.local_rotation = built_rotation_;
      if (scale) t.local_scale = built_scale_;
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
  glm::vec3 built_scale_{1.0f};
};

// Upright, while its animator is in `state` (and after, until another state
// plays), the object is carried by `lift` over the part of the state's clip
// up to `from` (0 to 1), and on from there to `offset` by its end: the flight
// the clip draws ends `offset` away, at the upright place. On any other
// screen the clip's own flight holds.
class UprightShift : public engine::Component {
 public:
  std::string state;
  glm::vec3 offset{0.0f};
  glm::vec3 lift{0.0f};
  float from = 0.0f;

 protected:
  void update() override {
    if (!built_) built_ = transform().local_position;
    const auto* animator = game_object().get<engine::Animator>();
    glm::vec3 by{0.0f};
    if (animator && screen_upright(engine()) && animator->is_in_state(state)) {
      const float t = animator->normalized_time();
      if (from > 0.0f && t < from) by = lift * glm::clamp(t / from, 0.0f, 1.0f);
      else by = glm::mix(lift, offset, from < 1.0f ? glm::clamp((t - from) / (1.0f - from), 0.0f, 1.0f) : 1.0f);
    }
    transform().local_position = *built_ + by;
  }

 private:
  std::optional<glm::vec3> built_;
};
