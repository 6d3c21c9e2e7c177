/*
 * Answers about this canvas start or end a countdown, and each frame that countdown and the
 * tracker's flags decide the colours of line and dots and whether the note shows. The pen-down
 * subscription feeds only the hint stroke, which stays off for good once a pen has touched the
 * canvas.
 */
#include "components/signature_hint.h"

#include <glm/glm.hpp>

#include "platform/core/engine.h"

namespace Tollbrook {
namespace {

// Skips a missing renderer or material, and writes only on a change, since update calls this every
// frame.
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
}

void SignatureHint::answered(const engine::Answer& a) {
  const engine::DrawingCanvas* c = canvas.get();
  // The answer channel is shared by the whole engine, so answers about other objects are dropped
  // here.
  if (!c || a.about.get() != &c->game_object()) return;
  if (a.verdict == engine::Verdict::Rejected) {
    // Set, not added to: a second rejection during a flash restarts the full time.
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
    // The tracker empties its list when disabled, so the size test lets the dots fall back to
    // their plain colour.
    const bool checked = t && i < t->checkedList.size() && t->checkedList[i];
    paint(dots[i].get(), flash_ > 0.0f ? wrong_colour : checked ? checked_colour : dot_colour);
  }
}

bool SignatureHint::stroke(engine::GameObject*& first, engine::GameObject*& last) const {
  const SampleSignController* t = tracker.get();
  if (pen_seen_ || !t || t->checkPoints.empty() || !t->checkPoints.front() || !t->checkPoints.back()) return false;
  first = &t->checkPoints.front()->game_object();
  last = &t->checkPoints.back()->game_object();
  return true;
}

}  // namespace Tollbrook
