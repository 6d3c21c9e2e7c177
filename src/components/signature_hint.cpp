#include "components/signature_hint.h"

#include <cmath>
#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/core/same_math.h"

namespace Tollbrook {
namespace {

void paint(engine::MeshRenderer* renderer, glm::vec4 colour) {
  if (renderer && renderer->material && renderer->material->color() != colour) renderer->material->set_color(colour);
}

}  // namespace

void SignatureHint::awake() {
  if (auto* c = canvas.get()) {
    down_ = c->pen_down.subscribe([this](engine::Object*, const engine::PenEventArgs&) { pen_seen_ = true; });
  }
  answers_ = engine().service<engine::Answers>().answered.subscribe(
      [this](engine::Object*, const engine::Answer& a) { answered(a); });
  if (auto* note = tryAgain.get()) note->set_active(false);
  if (auto* ghost = finger.get()) finger_scale_ = ghost->transform().local_scale;
}

void SignatureHint::answered(const engine::Answer& a) {
  const engine::DrawingCanvas* c = canvas.get();
  if (!c || a.about.get() != &c->game_object()) return;
  if (a.verdict == engine::Verdict::Rejected) {
    flash_ = kFlashSeconds;
    ++rejections_;
  } else {
    flash_ = 0.0f;
  }
}

void SignatureHint::update() {
  const float dt = engine().delta_time();
  flash_ = std::max(0.0f, flash_ - dt);
  paint(guide.get(), flash_ > 0.0f ? wrong_colour : guide_colour);
  if (auto* note = tryAgain.get()) note->set_active(flash_ > 0.0f);

  const SampleSignController* t = tracker.get();
  for (size_t i = 0; i < dots.size(); ++i) {
    const bool checked = t && i < t->checkedList.size() && t->checkedList[i];
    paint(dots[i].get(), flash_ > 0.0f ? wrong_colour : checked ? checked_colour : dot_colour);
  }
  show_finger();
}

void SignatureHint::show_finger() {
  engine::GameObject* ghost = finger.get();
  const SampleSignController* t = tracker.get();
  if (!ghost) return;
  const bool show = !pen_seen_ && t && !t->checkPoints.empty();
  ghost->set_active(show);
  if (!show) return;
  const CheckPointController* first = t->checkPoints.front().get();
  const CheckPointController* last = t->checkPoints.back().get();
  if (!first || !last) return;
  time_ = std::fmod(time_ + engine().delta_time(), period);
  const float u = time_ / period;
  // Rest at the line's start, draw across it, linger at its end.
  const float travel = glm::smoothstep(0.15f, 0.75f, u);
  const glm::vec3 from = first->transform().position();
  const glm::vec3 to = last->transform().position();
  glm::vec3 at = glm::mix(from, to, travel);
  if (const auto* c = canvas.get()) at -= c->transform().forward() * 0.05f;  // just above the paper
  ghost->transform().set_position(at);
  const float press = u < 0.15f ? 0.85f + 0.15f * engine::same_cos(u / 0.15f * 3.14159f) : 1.0f;
  ghost->transform().local_scale = finger_scale_ * press;
}

}  // namespace Tollbrook
