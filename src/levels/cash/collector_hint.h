// What a new player of the coin collector is shown beyond the kit's hints
// (scenes/hint.h), and what those hints ask it: the first coin button until a
// type is chosen (`button_shown`), then the way from the vacuum over the heap
// of that type until the first coin is in, and the way to the plate for the
// first full load (`path_goal`). While the vacuum is full, the plate it
// belongs on glows; a full vacuum held over another type's plate turns that
// plate's glow red. A coin drawn in is seen flying from where it lay up into
// the nozzle, with a soft click; a full load chimes and a pour is heard. It also shows each
// target plate's share on the plate. The moves' answers are the level's.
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
  engine::Ref<engine::GameObject> firstButton;   // the coin button shown first
  std::vector<PlateSign> plates;
  std::vector<engine::Ref<engine::GameObject>> streaks;  // coin shapes that fly the pull, reused
  float pull_seconds = 0.2f;  // one coin's flight into the nozzle

  // Coins seen flying into the nozzle now.
  int flying() const { return static_cast<int>(flights_.size()); }

  // The hints' questions: the button to press now, the plate to steer the
  // vacuum over now (each null when none).
  engine::GameObject* button_shown() const;
  engine::GameObject* path_goal() const;
  bool showing_button() const { return button_shown() != nullptr; }
  bool showing_path() const { return path_goal() != nullptr; }

 protected:
  void update() override;

 private:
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
  bool first_coin_in_ = false;
  size_t coins_heard_ = 0;
  bool full_heard_ = false;
  int loads_heard_ = 0;
};
