// Banknote sorting: notes of three colours are laid out on a table; the
// player drags one at a time and lets go; a note that falls into the tray of
// its own colour vanishes with a short effect. After as many drops as there
// were notes the level pays out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "components/carry.h"
#include "components/move_feedback.h"
#include "frame/rewarding_level.h"
#include "platform/anim/animator.h"
#include "platform/core/scene.h"
#include "platform/physics/layers.h"
#include "platform/tween/tween.h"

// The colour tag on every banknote and every drop zone.
class SortItem : public engine::Component {
 public:
  enum class MoneyType { Yellow = 0, Blue = 1, Green = 2 };

  std::string currentType;
  MoneyType moneyType = MoneyType::Yellow;
  // What a note is worth, as printed ("$20"); floats up when it is sorted.
  std::string valueLabel;

 protected:
  void start() override;
};

class MoneySorting_GameManager;

// A drop zone: takes notes of its own colour, shows its effect for a moment;
// a note of another colour is handed back to the level to go back on the table.
class SortingSpot : public engine::Component {
 public:
  engine::Ref<engine::GameObject> collecingVFX;
  engine::Ref<MoveFeedback> feedback;  // right and wrong notes
  engine::Ref<MoneySorting_GameManager> level;

 protected:
  void start() override;
  void on_trigger_enter(engine::Collider& other) override;

 private:
  engine::Task Play_VFX();
};

class MoneySorting_GameManager : public RewardingLevel {
 public:
  // The height a held note travels at over the table.
  static constexpr float kHeldHeight = 1.39f;

  engine::Ref<engine::Animator> BreifCase;
  engine::Ref<engine::Animator> Basket;
  std::vector<engine::Prefab> Papers;
  std::vector<engine::Ref<engine::Transform>> gridPositions;
  engine::LayerMask hitLayers;
  // The ground a held note stays over, so a note let go anywhere lands somewhere.
  std::optional<CarryArea> carryArea;
  engine::Ref<engine::GameObject> hitObj;
  int index = 0;
  engine::Ref<MoveFeedback> feedback;  // picks and landings

  // A wrong note lies shaking in the tray for this long, then slides back to
  // where it was laid out, over this long: what was not sorted stays on the table.
  static constexpr float kSlideBackAfter = 1.2f;
  static constexpr float kSlideBackTime = 0.5f;

  MoneySorting_GameManager();
  void InitGame();
  // A note that landed in a tray of another colour.
  void SendBack(engine::GameObject& note);

  int drops_needed() const { return maxIndex; }
  int drops_left() const { return index < maxIndex ? maxIndex - index : 0; }

 protected:
  void required(engine::RequiredFields& fields) const override;
  void level_start() override;
  void level_update() override;

 private:
  void InitGame_Behaviours();

  int maxIndex = 0;
  struct Home {
    engine::Ref<engine::GameObject> note;
    glm::vec3 at;
    std::optional<engine::TweenHandle> slide;  // on its way back
  };
  std::vector<Home> homes_;  // where each note was laid out
  struct SlideBack {
    engine::Ref<engine::GameObject> note;
    double at = 0.0;  // game time to slide
  };
  std::vector<SlideBack> slides_;
  void run_slides();
};
