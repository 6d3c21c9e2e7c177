// The kit's one hint: it points at the level's next action and leaves when
// the action is taken. The level's side is a question asked every frame
// (`next`: what to touch now, and where to carry it, or nothing); the hint
// shows the answer in one of three motions:
//   a ghost finger pressing on the target (dipping towards it and lifting),
//   a ghost finger gliding from the target to where it should go (a drag, a stroke),
//   a pulse: a marker (a ring, a glow) on the target, or the target itself, throbbing
//   (the target in the drawing only, as its bob: its real size is the level's).
// A hint that shows only the first time (`until_taken`) leaves for good once
// an accepted answer (platform/core/answer.h) comes while it shows.
// Its motion settles with the other motions at rest (render/idle_motion.h)
// once no finger has touched the screen for a while, leaving the finger or
// the pulse where it was, and goes on at the next touch.
// While it points at a 3D target, the target bobs gently (drawn only: an
// engine::IdleMotion, so the game's state and the scene hash never see it; it
// settles with the other motions at rest), until the target changes or the
// hint leaves, is stopped or is taken. A UI target neither bobs nor throbs
// itself: the finger or a marker is its cue.
// A rejected move's shake is the answer view's (scenes/feedback.h), not this.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "platform/base/callback.h"
#include "platform/core/answer.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/render/idle_motion.h"

namespace scenes::kit {

struct HintStep {
  engine::GameObject* target = nullptr;  // what to touch now; null: nothing to show
  std::optional<glm::vec3> to;           // where the finger glides to from it (world)
  std::optional<glm::vec3> from;         // where the glide starts, when not at the target
  engine::GameObject* onto = nullptr;    // or what it glides onto (a UI finger glides only so)
};

class Hint : public engine::Component {
 public:
  enum class Motion { Press, Glide, Pulse };

  engine::Callback<HintStep()> next;
  Motion motion = Motion::Press;
  engine::Ref<engine::GameObject> finger;  // the ghost finger (Press, Glide); may be empty; a UI
                                           // finger is anchored at its parent's lower left corner
  engine::Ref<engine::GameObject> marker;  // put on the target and throbbing (Pulse); empty: the target throbs
  glm::vec3 offset{0.0f};        // the finger's rest from the target (world), or the marker's
  glm::vec3 lift{0.0f};          // how far the finger lifts from its rest at each press
  float period = 1.0f;           // seconds of one press, glide or throb
  float throb = 0.1f;            // a pulse's growth at its height, as a fraction
  bool flat_throb = false;       // a marker's pulse grows in x and y only (a glow behind a key)
  bool until_taken = false;      // leave for good at the first accepted answer
  bool follow = true;            // the finger and marker move to the target (false: they stay where the scene put them)
  float bob = 0.02f;             // how high the target bobs (world units); 0: it keeps still

  // What the hint shows now (null when it rests), and whether it has left for good.
  engine::GameObject* target() const { return target_.get(); }
  bool taken() const { return taken_; }
  bool showing() const { return showing_; }

  std::string type_name() const override { return "Hint"; }

 protected:
  void awake() override;
  void update() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  void place_finger(engine::GameObject& ghost, const HintStep& step, float u);
  void place_ui_finger(engine::GameObject& ghost, const HintStep& step, float u);
  void rest_target();
  engine::Ref<engine::IdleMotion> drawn_motion(engine::GameObject& target, engine::IdleMotion::Kind kind, float amount);

  engine::Connection answers_;
  engine::Ref<engine::GameObject> target_;
  engine::Ref<engine::IdleMotion> bobbing_;    // the bob put on the target, taken off again
  engine::Ref<engine::IdleMotion> throbbing_;  // the throb put on a target without a marker, likewise
  glm::vec3 finger_scale_{1.0f};
  glm::vec3 marker_scale_{1.0f};
  float time_ = 0.0f;
  bool taken_ = false;
  bool showing_ = false;
};

// A hint on its own object `name`, asking `next` every frame.
Hint& hint(engine::Engine& e, std::string name, Hint::Motion motion, engine::Callback<HintStep()> next);

// The kit's ghost finger: a white fingertip with a soft ring, hidden until a hint shows it;
// the ring faces the camera, or (over a table) lies flat under the tip.
enum class RingFacing { Camera, Up };
engine::GameObject& ghost_finger(engine::Engine& e, std::string name, float size, engine::GameObject* parent = nullptr,
                                 RingFacing ring = RingFacing::Camera);

}  // namespace scenes::kit
