/*
 * Polls the store each frame but touches the child graphics only when the notice appears or goes.
 */
#include "components/store_notice.h"

#include "platform/core/engine.h"
#include "platform/ui/graphic.h"

void StoreNotice::update() {
  const std::string notice = engine().store().superseded_notice();
  // Without drawn_, an empty first notice would match shown_ and leave the graphics as built.
  if (drawn_ && notice.empty() == !shown_) return;
  drawn_ = true;
  shown_ = !notice.empty();
  for (engine::Image* band : game_object().get_all_in_children<engine::Image>()) band->set_enabled(shown_);
  for (engine::Text* text : game_object().get_all_in_children<engine::Text>()) {
    text->text = notice;
    text->set_enabled(shown_);
  }
}
