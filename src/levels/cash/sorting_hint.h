// A ghost finger that shows a new player what to do in banknote sorting:
// once the notes are out, it glides from a note to the tray of that note's
// colour, again and again, until the player makes the first drop.
#pragma once

#include "levels/cash/money_sorting.h"

class SortingHint : public engine::Component {
 public:
  engine::Ref<MoneySorting_GameManager> manager;
  engine::Ref<engine::GameObject> finger;  // what glides; shown only while the hint runs
  float period = 1.8f;                     // seconds of one glide, pause included

 protected:
  void update() override;

 private:
  bool find_demo();

  float time_ = 0.0f;
  engine::Ref<engine::GameObject> note_;  // the note the finger shows, while it lies there
  engine::Ref<engine::GameObject> zone_;  // the tray of its colour
};
