/*
 * Turns the level's press counters into feedback, once per update. Each counter is compared with
 * the value last seen, and a change plays a sound or sets countdown timers. The rest of the update
 * runs the timers down and derives the shake, the card and the delayed stamp sound from what is
 * left.
 */
#include "levels/teller/verify_hint.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/same_math.h"

void VerifyHint::update() {
  Tollbrook::BankVerify* level = manager.get();
  if (!level) return;
  const float dt = engine().delta_time();
  time_ += dt;

  // The glow behind both names, while the first papers wait for a verdict.
  const bool waiting = level->right_presses() == 0 && level->verify_state() != "uncheck";
  const float pulse = 1.0f + 0.08f * engine::same_sin(time_ * 7.0f);
  if (glow_scales_.size() != nameGlows.size()) {
    // The pulse multiplies the scales captured here, not the current ones, so it swings between
    // 0.92 and 1.08 of them and does not build up from frame to frame.
    glow_scales_.clear();
    for (const auto& glow : nameGlows) glow_scales_.push_back(glow ? glow->transform().local_scale : glm::vec3(1.0f));
  }
  for (size_t i = 0; i < nameGlows.size(); ++i) {
    if (engine::GameObject* g = nameGlows[i].get()) {
      if (g->active_self() != waiting) g->set_active(waiting);
      g->transform().local_scale = glow_scales_[i] * glm::vec3(pulse, pulse, 1.0f);
    }
  }

  if (level->wrong_presses() != wrong_seen_) {
    wrong_seen_ = level->wrong_presses();
    engine().audio().play(engine::Cue::Wrong);
    shake_left_ = 0.4f;
    note_left_ = 1.6f;
  }
  if (level->right_presses() != right_seen_) {
    right_seen_ = level->right_presses();
    engine().audio().play(engine::Cue::Correct);
    stamp_in_ = 0.45f;  // when the stamp meets the paper
  }
  // Negative means idle, so the sound plays once, on the update that crosses zero: at 0.1 s per
  // update, the fifth, counting the one that saw the press.
  if (stamp_in_ >= 0.0f && (stamp_in_ -= dt) < 0.0f) engine().audio().play(engine::Cue::Stamp);

  if (engine::GameObject* p = papers.get()) {
    if (!rest_known_) {
      rest_ = p->transform().local_position;
      rest_known_ = true;
    }
    shake_left_ = std::max(0.0f, shake_left_ - dt);
    // The swing fades with the time left: up to 0.05 at first, 0.025 with 0.2 s to go.
    const float offset = shake_left_ > 0.0f ? 0.05f * engine::same_sin(time_ * 60.0f) * (shake_left_ / 0.4f) : 0.0f;
    p->transform().local_position = rest_ + glm::vec3(offset, 0.0f, 0.0f);
  }
  if (engine::GameObject* note = wrongNote.get()) {
    note_left_ = std::max(0.0f, note_left_ - dt);
    if (note->active_self() != (note_left_ > 0.0f)) note->set_active(note_left_ > 0.0f);
  }
}
