/*
 * Works out the placement afresh on each call from the remembered built place or the narrow one,
 * then trims the width, so repeated calls never compound.
 */
#include "components/narrow_placement.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

void NarrowPlacement::place() {
  auto* rect = game_object().get<engine::RectTransform>();
  const engine::Canvas* canvas = game_object().get_in_parent<engine::Canvas>();
  if (!rect || !canvas) return;
  // Taken once, before the first write below; taken later it would record a placement made here.
  if (!built_) built_ = Place{rect->anchor_min, rect->anchored_position, rect->size_delta};
  const float width = canvas->area().size().x;
  const Place& at = narrow && width < narrow_below ? *narrow : *built_;
  rect->anchor_min = rect->anchor_max = at.anchor;
  rect->anchored_position = at.position;
  rect->size_delta = at.size;
  if (side_margin >= 0.0f) {
    const engine::Transform* parent = game_object().transform().parent();
    // Pixels over the scale factor give canvas units: a 720 px parent at factor 2 with a margin of
    // 20 leaves 320.
    const float room = (parent ? engine::ui_screen_rect(parent->game_object()).size().x / canvas->scale_factor() : width) -
                       2.0f * side_margin;
    rect->size_delta.x = std::max(std::min(at.size.x, room), 1.0f);
  }
}
