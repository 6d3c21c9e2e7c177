// What a new player of the coin collector is shown: a ghost finger pulsing on
// the first coin button until a type is chosen, then gliding from the vacuum
// over the heap of that type until the first coin is in; while the vacuum is
// full, the plate it belongs on glows and the finger shows the way there for
// the first load; a full vacuum held over another type's plate turns that
// plate's glow red. A coin drawn in is seen flying from where it lay up into
// the nozzle. It also shows each target plate's share on the plate, and
// gives the moves their sounds: a coin drawn in, a full load, a pour, a wrong
// plate.
#pragma once

#include <utility>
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
  std::vector<engine::Ref<engine::GameObject>> streaks;  // coin shapes that fly the pull, reused
  float period = 1.8f;        // seconds of one glide, pause included
  float pull_seconds = 0.2f;  // one coin's flight into the nozzle

  // Coins seen flying into the nozzle now.
  int flying() const { return static_cast<int>(flights_.size()); }

  // Whether each phase shows now (for tests and the render test).
  bool showing_button() const { return showing_button_; }
  bool showing_path() const { return showing_path_; }

 protected:
  void update() override;

 private:
  void glide(engine::GameObject& finger, glm::vec3 from, glm::vec3 to, float u);
  // Starts a flight for each coin drawn in since the last frame, from where
  // it lay then, and moves the flights on.
  void pull(const glm::vec3& mouth, float dt);

  struct Flight {
    engine::Ref<engine::GameObject> ghost;
    glm::vec3 from;
    float t;
  };
  std::vector<Flight> flights_;
  std::vector<std::pair<engine::Handle, glm::vec3>> loose_;  // coins on the table last frame, where they lay

  float time_ = 0.0f;
  bool showing_button_ = false;
  bool showing_path_ = false;
  bool first_coin_in_ = false;
  size_t coins_heard_ = 0;
  bool full_heard_ = false;
  int loads_heard_ = 0;
  bool wrong_heard_ = false;
};
