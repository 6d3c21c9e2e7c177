// What a new player of the coin collector is shown: a ghost finger pulsing on
// the first coin button until a type is chosen, then gliding from the vacuum
// over the heap of that type until the first coin is in; while the vacuum is
// full, the plate it belongs on glows and the finger shows the way there for
// the first load; a full vacuum held over another type's plate turns that
// plate's glow red. It also shows each target plate's share on the plate.
#pragma once

#include <vector>

#include "levels/cash/money_collector.h"
#include "platform/render/mesh_renderer.h"

class CollectorHint : public engine::Component {
 public:
  struct PlateSign {
    engine::Ref<engine::GameObject> plate;   // a target plate
    engine::Ref<engine::GameObject> glow;    // shown while it is where the load goes (or, red, where it does not)
    engine::Ref<engine::TextMesh> share;     // the plate's "n%"
    engine::Ref<Coin_UISection> button;      // whose label it repeats
  };

  engine::Ref<MoneyCollector_GameManager> manager;
  engine::Ref<engine::GameObject> screenFinger;  // over the first coin button
  engine::Ref<engine::GameObject> tableFinger;   // over the table
  std::vector<PlateSign> plates;
  float period = 1.8f;  // seconds of one glide, pause included

  // Whether each phase shows now (for tests and the render test).
  bool showing_button() const { return showing_button_; }
  bool showing_path() const { return showing_path_; }

 protected:
  void update() override;

 private:
  void glide(engine::GameObject& finger, glm::vec3 from, glm::vec3 to, float u);

  float time_ = 0.0f;
  bool showing_button_ = false;
  bool showing_path_ = false;
  bool first_coin_in_ = false;
};
