/*
 * Holds a bobbing finger over the note to tap first and follows the level by polling it. An update
 * compares the launch count and the amount due with the values it last saw, plays a sound for a
 * launch or a drop in the due, and recolours the register text.
 */
#include "levels/teller/drive_thru_hint.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/same_math.h"

// Follows the same rule as DriveThruMgr::next_note, so a change to one needs the same change in
// the other.
engine::GameObject* DriveThruHint::target() const {
  const Tollbrook::DriveThruMgr* level = manager.get();
  if (!level || !level->isSelectingCash || level->notes_launched() > 0 || level->currentAmount <= 0) return nullptr;
  engine::GameObject* best = nullptr;
  int best_value = 0;
  for (const auto& note : level->selectableCashControllers) {
    const Tollbrook::SelectableCashController* n = note.get();
    if (n && n->value <= level->currentAmount && n->value > best_value) {
      best_value = n->value;
      best = &n->game_object();
    }
  }
  return best;
}

void DriveThruHint::update() {
  Tollbrook::DriveThruMgr* level = manager.get();
  if (!level) return;
  time_ += engine().delta_time();
  if (engine::GameObject* f = finger.get()) {
    engine::GameObject* note = target();
    if (f->active_self() != (note != nullptr)) f->set_active(note != nullptr);
    // The finger swings between 0.12 and 0.24 above the note.
    if (note)
      f->transform().set_position(note->transform().position() +
                                  glm::vec3(0, 0.18f + 0.06f * engine::same_sin(time_ * 6.0f), -0.05f));
  }
  if (level->notes_launched() != launched_seen_) {
    launched_seen_ = level->notes_launched();
    engine().audio().play(engine::Cue::Pick);
  }
  if (level->currentAmount != due_seen_) {
    // A landing (or a new check): the coin for a landing, the buzz for an overpayment.
    if (level->currentAmount < due_seen_) engine().audio().play(level->currentAmount < 0 ? engine::Cue::Wrong : engine::Cue::Coin);
    due_seen_ = level->currentAmount;
  }
  if (auto* due = level->registerText.get()) due->color = level->shown_due() < 0 ? over_colour : due_colour;
}
