/*
 * Turns the verdicts raised on the engine's Answers service into sound and motion. AnswerView
 * subscribes to the service and, for each answer, plays a cue and calls the helpers here, which
 * either create a short-lived effect object or add a component to the object the answer is about.
 * Those effects count their own age from the frame time and remove themselves when done. A shake
 * or flash asked for again while one is running restarts the component already there instead of
 * adding a second. AnswerNote listens to the same service separately.
 */
#include "scenes/feedback.h"

#include <cmath>
#include <map>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/sprite.h"
#include "scenes/kit.h"

namespace scenes::kit {
namespace {

// Ends its object after a while (a one-shot effect).
class Fleeting : public engine::Component {
 public:
  float seconds = 1.0f;

 protected:
  void update() override {
    age_ += engine().delta_time();
    if (age_ >= seconds) engine().destroy(game_object());
  }

 private:
  float age_ = 0.0f;
};

// Rises and fades out, then ends.
class FloatAway : public engine::Component {
 public:
  // Each frame's position is measured from this point, so a move made by other code is
  // overwritten.
  glm::vec3 from{0.0f};

 protected:
  void update() override {
    age_ += engine().delta_time();
    const float u = std::min(age_ / kFloatSeconds, 1.0f);
    // Quick at first, slowing to a stop: at u = 0.5 this gives 1 - 0.25 = 0.75, so the label has
    // already risen 0.825 of its 1.1 units.
    const float eased = 1.0f - (1.0f - u) * (1.0f - u);
    transform().set_position(from + glm::vec3(0.0f, kFloatRise * eased, 0.0f));
    // Opaque for the first 60% of its life, then a straight fade: at u = 0.8 alpha is 0.5.
    const float alpha = u < 0.6f ? 1.0f : 1.0f - (u - 0.6f) / 0.4f;
    for (auto* text : game_object().get_all_in_children<engine::TextMesh>()) text->color.a = alpha;
    for (auto* r : game_object().get_all_in_children<engine::MeshRenderer>()) {
      if (r->material) {
        glm::vec4 c = r->material->color();
        // 0.92 is the alpha floating_label gives the tag, so the first update causes no jump.
        c.a = alpha * 0.92f;
        r->material->set_color(c);
      }
    }
    if (u >= 1.0f) engine().destroy(game_object());
  }

 private:
  float age_ = 0.0f;
};

// Shakes its head: once the body has come to rest (or soon after), turns
// a few degrees either way about the vertical, then back exactly.
class HeadShake : public engine::Component {
 public:
  float degrees = kShakeDegrees;
  void restart() {
    // Without this, a half-turned pose would be captured as the next rest pose and the object
    // would stay crooked.
    if (shaking_) transform().set_rotation(rest_);
    shaking_ = false;
    age_ = 0.0f;
    waited_ = 0.0f;
  }

 protected:
  void update() override {
    const float dt = engine().delta_time();
    if (!shaking_) {
      waited_ += dt;
      const auto* body = game_object().get<engine::Rigidbody>();
      // No body, or a kinematic one, counts as still. A moving body delays the shake for 0.6 s at
      // most.
      const bool still = !body || body->is_kinematic || glm::length(body->velocity) < 0.05f;
      if (!still && waited_ < 0.6f) return;
      shaking_ = true;
      rest_ = transform().rotation();
    }
    age_ += dt;
    if (age_ >= kShakeSeconds) {
      transform().set_rotation(rest_);
      engine().destroy(*this);
      return;
    }
    const float u = age_ / kShakeSeconds;
    // Three full swings that shrink to nothing: with 12 degrees, the first peak at u = 1/12
    // reaches 11.
    const float angle = degrees * engine::same_sin(u * 3.14159265f * 6.0f) * (1.0f - u);
    // Multiplying on the left turns about the world's vertical, however the object is tilted.
    transform().set_rotation(engine::same_angle_axis(glm::radians(angle), glm::vec3(0, 1, 0)) * rest_);
  }
  void on_destroy() override {
    // Covers removal in mid-shake. Before the shake begins rest_ is just the identity, which must
    // not be applied.
    if (shaking_) transform().set_rotation(rest_);
  }

 private:
  glm::quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
  bool shaking_ = false;
  float age_ = 0.0f;
  float waited_ = 0.0f;
};

// Tints every material of the object and its children towards red in two
// pulses, then puts the colours back as they were.
class RedFlash : public engine::Component {
 public:
  // Only the clock goes back. Reading the colours again in mid-flash would save reddened ones as
  // the originals.
  void restart() { age_ = 0.0f; }

 protected:
  void start() override {
    for (auto* r : game_object().get_all_in_children<engine::MeshRenderer>()) {
      // Keyed by material, so one shared by several renderers is saved once.
      if (r->material && !original_.count(r->material)) original_[r->material] = r->material->color();
    }
  }
  void update() override {
    age_ += engine().delta_time();
    if (age_ >= kFlashSeconds) {
      engine().destroy(*this);
      return;
    }
    const float u = age_ / kFlashSeconds;
    const float strength = 0.75f * std::abs(engine::same_sin(u * 3.14159265f * 2.0f));
    for (auto& [material, colour] : original_) {
      // Mixes from the saved colour, not the current one, so the tint can't build up from frame to
      // frame.
      material->set_color(glm::vec4(glm::mix(glm::vec3(colour), glm::vec3(kFlashRed), strength), colour.a));
    }
  }
  void on_destroy() override {
    for (auto& [material, colour] : original_) material->set_color(colour);
  }

 private:
  std::map<std::shared_ptr<engine::Material>, glm::vec4> original_;
  float age_ = 0.0f;
};

// Shows a note for a while after each answer of one verdict.
class AnswerNote : public engine::Component {
 public:
  engine::Ref<engine::GameObject> note;
  engine::Verdict verdict = engine::Verdict::Rejected;
  float seconds = 1.0f;

  void listen() {
    connection_ = engine().service<engine::Answers>().answered.subscribe([this](engine::Object*, const engine::Answer& a) {
      // A repeat answer renews the time rather than adding to it: with 1 s set, a second answer at
      // 0.7 s hides the note at 1.7 s.
      if (a.verdict == verdict) left_ = seconds;
    });
  }

 protected:
  void update() override {
    left_ = std::max(0.0f, left_ - engine().delta_time());
    if (engine::GameObject* n = note.get(); n && n->active_self() != (left_ > 0.0f)) n->set_active(left_ > 0.0f);
  }

 private:
  engine::Connection connection_;
  float left_ = 0.0f;
};

// A particle effect of one of the ready-made looks that plays once at a
// point and then ends.
engine::GameObject& one_shot(engine::Engine& e, std::string name, glm::vec3 at, void (*look)(engine::ParticleSystem&),
                             float seconds) {
  engine::GameObject& fx = e.create(std::move(name));
  fx.transform().local_position = at;
  look(fx.add<engine::ParticleSystem>());
  fx.add<Fleeting>().seconds = seconds;
  return fx;
}

// A white pill with soft edges, the tag under a floating label.
std::string tag_sprite(engine::Engine& e) {
  std::string path = "kit/FloatingTag";
  engine::Sprites& sprites = engine::Sprites::of(e);
  // The picture is drawn once and found by its path afterwards, so later labels share it.
  if (sprites.contains(path)) return path;
  engine::Image8 art(160, 64, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  engine::fill_rounded_rect(art, {2, 2}, {158, 62}, 30, palette::paper);
  sprites.add(path, std::move(art));
  return path;
}

}  // namespace

engine::GameObject& correct_burst(engine::Engine& e, glm::vec3 at) {
  return one_shot(e, "CorrectBurst", at, engine::particles::burst, 1.2f);
}

engine::GameObject& floating_label(engine::Engine& e, glm::vec3 at, const std::string& text) {
  constexpr float kHeight = 0.42f;
  engine::GameObject& root = e.create("FloatingValue");
  root.transform().local_position = at;
  // Face the camera square on, so the label reads the same on every screen.
  if (const engine::Camera* camera = engine::Camera::main(e)) root.transform().set_rotation(camera->transform().rotation());
  // Three characters such as "$20" give 0.42 * (0.62 * 3 + 0.9), about 1.16 units. size() counts
  // bytes, so multi-byte characters widen the tag.
  const float width = kHeight * (0.62f * static_cast<float>(text.size()) + 0.9f);
  engine::GameObject& tag = primitive(e, "Tag", engine::Mesh::Quad, {0, 0, 0.02f}, {width, kHeight * 1.15f, 1.0f}, palette::paper, &root);
  auto material = engine::Material::unlit(glm::vec4(glm::vec3(palette::paper), 0.92f));
  material->set_texture("_MainTex", tag_sprite(e));
  tag.get<engine::MeshRenderer>()->material = material;
  label3d(e, "Label", text, {0, 0, 0}, kHeight, palette::go_text, &root);
  root.add<FloatAway>().from = at;
  return root;
}

void shake(engine::GameObject& object, float degrees) {
  auto* head = object.get<HeadShake>();
  if (head) head->restart();
  else head = &object.add<HeadShake>();
  // Set on both paths, so a nudge during a full shake continues with the smaller angle.
  head->degrees = degrees;
}

// Also true while the shake is still waiting for the body to settle.
bool shaking(const engine::GameObject& object) { return object.get<HeadShake>() != nullptr; }

void shake_and_flash(engine::GameObject& object) {
  shake(object);
  if (auto* flash = object.get<RedFlash>()) flash->restart();
  else object.add<RedFlash>();
}

engine::GameObject& dust_puff(engine::Engine& e, glm::vec3 at) {
  return one_shot(e, "ThudDust", at, engine::particles::dust, 1.4f);
}

void AnswerView::listen() {
  connection_ = engine().service<engine::Answers>().answered.subscribe(
      [this](engine::Object*, const engine::Answer& answer) { show(answer); });
}

void AnswerView::show(const engine::Answer& a) {
  engine::Engine& e = engine();
  // Can be null: the cue still plays and just the shake is skipped.
  engine::GameObject* on = a.about.get();
  switch (a.verdict) {
    case engine::Verdict::Accepted:
      e.audio().play(a.cue.value_or(engine::Cue::Correct), a.volume);
      // A label without a position is not shown, since there is nowhere to put it.
      if (a.at) {
        correct_burst(e, *a.at);
        if (!a.label.empty()) floating_label(e, *a.at + glm::vec3(0.0f, 0.3f, 0.0f), a.label);
      }
      break;
    case engine::Verdict::Rejected:
      e.audio().play(a.cue.value_or(engine::Cue::Wrong), a.volume);
      if (on && a.shake) shake_and_flash(*on);
      break;
    case engine::Verdict::Ignored:
      e.audio().play(a.cue.value_or(engine::Cue::Tap), a.volume * kIgnoredVolume);
      if (on && a.shake) shake(*on, kNudgeDegrees);
      break;
  }
}

void note_on_answer(engine::GameObject& note, engine::Verdict verdict, float seconds) {
  // The timer sits on its own object because the note starts inactive and has to be woken from
  // outside.
  auto& shows = note.engine().create(note.name + "Shows").add<AnswerNote>();
  shows.note = note;
  shows.verdict = verdict;
  shows.seconds = seconds;
  shows.listen();
  note.set_active(false);
}

AnswerView& answer_view(engine::Engine& e) {
  if (engine::GameObject* there = e.find("AnswerView")) {
    // An object of that name without the component doesn't count, and a new one is made below.
    if (auto* view = there->get<AnswerView>()) return *view;
  }
  auto& view = e.create("AnswerView").add<AnswerView>();
  view.listen();  // now, not at wake-up: answers of the scene's first frame are shown too
  return view;
}

MoveFeedback& move_feedback(engine::Engine& e) {
  answer_view(e);
  engine::GameObject& o = e.create("MoveFeedback");
  auto& feedback = o.add<MoveFeedback>();
  // Holds the engine by reference, so the engine must outlive this callback.
  feedback.show_thud = [&e](glm::vec3 at) { dust_puff(e, at); };
  return feedback;
}

}  // namespace scenes::kit
