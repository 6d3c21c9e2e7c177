/*
 * Picks the note and tray for the hint to demonstrate, caching the pair so that the same note is
 * shown from frame to frame; demo withholds it while a note is held and after the first drop.
 */
#include "levels/cash/sorting_hint.h"

#include "platform/core/engine.h"

// The first note still on the table, and the drop zone of its colour; kept
// until that note is gone.
bool SortingHint::find_demo() {
  if (note_ && zone_) return true;
  note_.reset();
  zone_.reset();
  for (SortItem* item : engine().find_all<SortItem>()) {
    if (!item->game_object().active_in_hierarchy() || item->currentType.empty()) continue;
    // Trays carry a SortItem too, so an object with a SortingSpot is not a note.
    if (item->game_object().get<SortingSpot>()) continue;
    note_ = item->game_object();
    break;
  }
  if (!note_) return false;
  const std::string& colour = note_->get<SortItem>()->currentType;
  for (SortingSpot* spot : engine().find_all<SortingSpot>()) {
    const SortItem* own = spot->game_object().get<SortItem>();
    if (own && own->currentType == colour) zone_ = spot->game_object();
  }
  return static_cast<bool>(zone_);
}

bool SortingHint::demo(engine::GameObject*& note, engine::GameObject*& zone) {
  const MoneySorting_GameManager* level = manager.get();
  if (!level || level->index != 0 || level->hitObj || !find_demo()) return false;
  note = note_.get();
  zone = zone_.get();
  return true;
}
