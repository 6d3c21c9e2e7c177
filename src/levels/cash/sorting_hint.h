// What the kit's hint asks in banknote sorting: once the notes are out, the
// first note still on the table and the tray of its colour, until the player
// makes the first drop (the hint's finger glides from the one to the other).
#pragma once

#include "levels/cash/money_sorting.h"

class SortingHint : public engine::Component {
 public:
  engine::Ref<MoneySorting_GameManager> manager;

  // The note to drag and where to, while the first drop is to come; false: none.
  bool demo(engine::GameObject*& note, engine::GameObject*& zone);

 private:
  bool find_demo();

  engine::Ref<engine::GameObject> note_;  // the note shown, while it lies there
  engine::Ref<engine::GameObject> zone_;  // the tray of its colour
};
