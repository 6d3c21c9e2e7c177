#include "scenes/hint.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/same_math.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace scenes::kit {
namespace {

constexpr float kTau = 6.2831853f;

// 0 at rest, 1 at the height of a press; smooth at both ends.
float dip(float u) { return 0.5f - 0.5f * engine::same_cos(u * kTau); }

// A glide's start: the finger presses in (smaller), then glides at full size.
float press_in(float u) { return u < 0.15f ? 0.85f + 0.15f * engine::same_cos(u / 0.15f * 3.14159f) : 1.0f; }

}  // namespace

void Hint::awake() {
  if (engine::GameObject* ghost = finger.get()) {
    finger_scale_ = ghost->transform().local_scale;
    ghost->set_active(false);
  }
  if (engine::GameObject* m = marker.get()) {
    marker_scale_ = m->transform().local_scale;
    m->set_active(false);
  }
  answers_ = engine().service<engine::Answers>().answered.subscribe([this](engine::Object*, const engine::Answer& a) {
    if (until_taken && showing_ && a.verdict == engine::Verdict::Accepted) taken_ = true;
  });
}

void Hint::update() {
  const HintStep step = next && !taken_ ? next() : HintStep{};
  engine::GameObject* now = step.target;
  if (now != target_.get()) {
    rest_target();
    if (now) {
      target_ = now;
      if (bob > 0.0f) bobbing_ = drawn_motion(*now, engine::IdleMotion::Kind::Bob, bob / engine::kBobRise);
      if (motion == Motion::Pulse && !marker) throbbing_ = drawn_motion(*now, engine::IdleMotion::Kind::Throb, throb / 0.1f);
    }
    time_ = 0.0f;
  }
  showing_ = now != nullptr;
  engine::GameObject* ghost = finger.get();
  engine::GameObject* m = marker.get();
  if (ghost && ghost->active_self() != (showing_ && motion != Motion::Pulse)) ghost->set_active(showing_ && motion != Motion::Pulse);
  if (m && m->active_self() != showing_) m->set_active(showing_);
  if (!showing_) return;

  // It settles with the motions at rest (8 s after the last touch), so a
  // still screen rests, and goes on at the next touch.
  time_ = std::fmod(time_ + engine().delta_time() * engine::idle_weight(engine()), period);
  const float u = time_ / period;
  if (motion == Motion::Pulse) {
    // The marker is the hint's own: it throbs itself. A target throbs in the drawing only (above).
    if (m) {
      const float grow = 1.0f + throb * engine::same_sin(u * kTau);
      if (follow) m->transform().set_position(now->transform().position() + offset);
      m->transform().local_scale = marker_scale_ * (flat_throb ? glm::vec3(grow, grow, 1.0f) : glm::vec3(grow));
    }
    return;
  }
  if (ghost) place_finger(*ghost, step, u);
}

void Hint::place_finger(engine::GameObject& ghost, const HintStep& step, float u) {
  if (ghost.get<engine::RectTransform>()) {
    place_ui_finger(ghost, step, u);
    return;
  }
  const glm::vec3 at = step.target->transform().position();
  const std::optional<glm::vec3> to = step.onto ? step.onto->transform().position() : step.to;
  if (motion == Motion::Press || !to) {
    if (follow) ghost.transform().set_position(at + offset + lift * dip(u));
    return;
  }
  // Rest at the start, pressing in, glide across, linger at the end.
  const glm::vec3 from = step.from.value_or(at);
  const float travel = glm::smoothstep(0.15f, 0.75f, u);
  ghost.transform().set_position(glm::mix(from, *to, travel) + offset);
  ghost.transform().local_scale = finger_scale_ * press_in(u);
}

// The same on the screen, from the target's middle (onto the other's).
void Hint::place_ui_finger(engine::GameObject& ghost, const HintStep& step, float u) {
  auto* rect = ghost.get<engine::RectTransform>();
  const engine::Canvas* canvas = ghost.get_in_parent<engine::Canvas>();
  const engine::Transform* parent = ghost.transform().parent();
  if (!canvas || !parent) return;
  const glm::vec2 at = engine::ui_screen_rect(*step.target).center();
  const glm::vec2 to = step.onto && motion == Motion::Glide ? engine::ui_screen_rect(*step.onto).center() : at;
  const glm::vec2 here = glm::mix(at, to, glm::smoothstep(0.15f, 0.75f, u));
  const glm::vec2 origin = engine::ui_screen_rect(parent->game_object()).min;
  rect->anchored_position = (here - origin) / std::max(canvas->scale_factor(), 1e-4f) + glm::vec2(offset);
  ghost.transform().local_scale = finger_scale_ * press_in(motion == Motion::Glide ? u : 0.0f);
}

// Takes the hint's drawn motions off the target: its own pose was never touched.
void Hint::rest_target() {
  for (engine::Ref<engine::IdleMotion>* put : {&bobbing_, &throbbing_}) {
    if (engine::IdleMotion* was = put->get()) engine().destroy(*was);
    put->reset();
  }
  target_.reset();
}

// A motion put on the target, sized in its own space so it reads the same in
// the world whatever the target's scale. A UI target gets none: the finger or
// a marker is its cue.
engine::Ref<engine::IdleMotion> Hint::drawn_motion(engine::GameObject& target, engine::IdleMotion::Kind kind, float amount) {
  if (target.get<engine::RectTransform>()) return {};
  auto& motion = target.add<engine::IdleMotion>();
  motion.kind = kind;
  motion.amount = amount;
  if (kind == engine::IdleMotion::Kind::Bob) {
    motion.amount /= std::max(target.transform().lossy_scale().y, 1e-3f);
  } else {
    // A throb in the hint's time, from the target's own size now.
    motion.period = std::max(period, 0.05f);
    motion.phase = -static_cast<float>(std::fmod(engine().time(), static_cast<double>(motion.period)));
  }
  return engine::Ref<engine::IdleMotion>(&motion);
}

void Hint::on_disable() {
  // Stopped mid-throb or mid-press: nothing stays on the target, nothing shows.
  rest_target();
  showing_ = false;
  if (engine::GameObject* ghost = finger.get()) ghost->set_active(false);
  if (engine::GameObject* m = marker.get()) m->set_active(false);
}

void Hint::on_destroy() { rest_target(); }

Hint& hint(engine::Engine& e, std::string name, Hint::Motion motion, engine::Callback<HintStep()> next) {
  auto& h = e.create(std::move(name)).add<Hint>();
  h.motion = motion;
  h.next = std::move(next);
  return h;
}

engine::GameObject& ghost_finger(engine::Engine& e, std::string name, float size, engine::GameObject* parent,
                                 RingFacing facing) {
  engine::GameObject& finger = e.create(std::move(name), parent);
  finger.transform().local_scale = glm::vec3(size);
  finger.add<engine::MeshRenderer>(engine::Mesh::Sphere, engine::Material::unlit(glm::vec4(1, 1, 1, 0.9f))).cast_shadows = false;
  engine::GameObject& ring = e.create("Ring", &finger);
  const bool up = facing == RingFacing::Up;
  ring.transform().local_position = up ? glm::vec3(0, -0.45f, 0) : glm::vec3(0, 0, 0.3f);
  ring.transform().local_scale = up ? glm::vec3(1.6f, 0.02f, 1.6f) : glm::vec3(1.8f, 1.8f, 0.1f);
  ring.add<engine::MeshRenderer>(up ? engine::Mesh::Cylinder : engine::Mesh::Sphere,
                                 engine::Material::unlit(glm::vec4(1, 1, 1, 0.35f)))
      .cast_shadows = false;
  finger.set_active(false);
  return finger;
}

}  // namespace scenes::kit
