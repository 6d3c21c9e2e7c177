#include "levels/cash/sorting_hint.h"

#include <cmath>
#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/core/same_math.h"

namespace {

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

// The first note still on the table, and the drop zone of its colour; kept
// until that note is gone.
bool SortingHint::find_demo() {
  if (note_ && zone_) return true;
  note_.reset();
  zone_.reset();
  for (SortItem* item : engine().find_all<SortItem>()) {
    if (!item->game_object().active_in_hierarchy() || item->currentType.empty()) continue;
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

void SortingHint::update() {
  MoneySorting_GameManager* level = manager.get();
  engine::GameObject* ghost = finger.get();
  if (!level || !ghost) return;
  const bool show = level->index == 0 && !level->hitObj && find_demo();
  ghost->set_active(show);
  if (!show) {
    time_ = 0.0f;
    return;
  }
  time_ = std::fmod(time_ + engine().delta_time(), period);
  const float u = time_ / period;
  // Rest on the note, glide over to the tray, linger there.
  const float travel = smooth(glm::clamp((u - 0.2f) / 0.55f, 0.0f, 1.0f));
  const glm::vec3 from = note_->transform().position() + glm::vec3(0, 0.3f, 0);
  glm::vec3 to = zone_->transform().position();
  to.y = from.y + 0.1f;
  ghost->transform().set_position(glm::mix(from, to, travel));
  const float press = u < 0.2f ? 0.85f + 0.15f * engine::same_cos(u / 0.2f * 3.14159f) : 1.0f;
  ghost->transform().local_scale = glm::vec3(0.5f * press);
}
