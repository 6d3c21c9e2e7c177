// The coin collector: coins of two or three types lie heaped on start plates.
// The player picks a type with a coin button, steers the vacuum over the
// table and sucks up coins of that type until it is full, then holds it over
// the target plate of that type, where the load is poured out. Coins landing
// in a plate's counting zone are counted and frozen, and the button shows how
// much of a load has arrived. Two loads (two types) or three loads (three
// types) finish the level.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "components/carry.h"
#include "frame/rewarding_level.h"
#include "platform/core/answer.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/ui/graphic.h"

class MoneyCollector_GameManager;

// The type tag on every coin and every plate.
class ItemDivision : public engine::Component {
 public:
  enum class Division { A = 0, B = 1, C = 2 };
  enum class CoinType { Silver = 0, Gold = 1, Diamond = 2 };

  std::string currentState;
  Division division = Division::A;
  bool isPlate = false;
  std::string cointype;
  CoinType coinType = CoinType::Silver;

 protected:
  void start() override;
};

// The state of one coin: in the vacuum, and poured out of it.
class CollectedItem : public engine::Component {
 public:
  bool isCollected = false;
  bool isDropped = false;

  // Into the vacuum: placed at `parent` and carried by it.
  void GetCoin(engine::Transform& parent);
  // Out of the vacuum: free again, marked as poured.
  void ReleaseCoin();
};

// One on-screen coin button with its percentage label.
class Coin_UISection : public engine::Component {
 public:
  engine::Ref<engine::Text> textLabel;
  int score = 0;
  bool isActive = false;
  std::string UI_enabled, UI_disabled;  // sprite paths: selected, not selected
  std::vector<engine::Ref<engine::Image>> coinButtons;  // the other buttons
  engine::Ref<engine::GameObject> startPlate, targetPlate;
  engine::Ref<MoneyCollector_GameManager> Vaccum;

  Coin_UISection();
  void CollectorUI_OnClick();
  void CalculatePercentage(int totalScore, int count);

 protected:
  void start() override;

 private:
  void disableOther_Buttons();

  engine::Ref<engine::Image> Image;
};

// The counting zone of a target plate: counts poured coins that land in it
// and leaves them lying there as plain objects.
class DivisionCounter : public engine::Component {
 public:
  int count = 0;
  engine::Ref<Coin_UISection> UI_Coin;
  engine::Ref<MoneyCollector_GameManager> gameManager;

  // A load poured here is finished: the button reads at least 100%.
  void LoadPoured();

 protected:
  void on_trigger_enter(engine::Collider& other) override;
};

// The level manager; it sits on the vacuum's nozzle, whose trigger volume
// takes the coins in.
class MoneyCollector_GameManager : public RewardingLevel {
 public:
  enum class Rounds { Idle = 0, Generate = 1, Win = 2 };
  enum class Division { None = 0, A = 1, B = 2, C = 3 };

  // Loads a vacuum holds in each variant, and loads that finish the level.
  static constexpr int kCapacity2Types = 50;
  static constexpr int kCapacity3Types = 20;
  // Height the vacuum travels at over the table.
  static constexpr float kVacuumHeight = 2.0f;
  // How fast a plate that took the load draws the vacuum over its middle
  // (share of the way per second).
  static constexpr float kDrawToPlateRate = 10.0f;
  // How long the vacuum stays open when a change of type lets its coins fall.
  static constexpr double kDropBackSeconds = 1.2;
  // Half the width of a plate and of the nozzle's reach, on the table: a
  // plate nearer the nozzle than this is under it.
  static constexpr float kPlateReach = 0.8f + 0.35f;

  float forceFactor = 1.0f;

 private:
  engine::Ref<engine::Transform> magnetP;

 public:
  engine::Ref<engine::Transform> center;
  engine::Ref<engine::GameObject> blocker;
  engine::Ref<engine::GameObject> VaccumObj;
  engine::Ref<engine::GameObject> currentPlate_GO;
  engine::Ref<engine::GameObject> targetPlate_GO;

 private:
  bool isMovable = false;

 public:
  std::vector<std::shared_ptr<engine::Material>> vaccumCoin_ColourOrder;
  Rounds rounds = Rounds::Idle;
  engine::LayerMask hitLayers;
  // Where the vacuum's middle may go, across the table (x) and along it (z):
  // the glass stays over the table, so a load let fall anywhere lands on it.
  // Unset, the vacuum goes wherever the finger's ray meets `hitLayers`.
  std::optional<CarryArea> travel;
  std::string hoveredPlate;
  engine::Ref<engine::GameObject> hoveredPlate_GO;
  Division division = Division::None;
  std::vector<engine::Ref<engine::Rigidbody>> Coins;
  bool isFull = false;
  bool _2Types = false;
  bool _3Types = false;
  int index = 0;
  bool nextLevel = false;

 private:
  bool generateBool = false;
  bool dropping_back_ = false;
  bool stroke_ = false;            // a finger is steering the vacuum
  bool stroke_answered_ = false;
  size_t coins_at_press_ = 0;
  engine::GameObject* wrong_plate_ = nullptr;  // only compared: the wrong plate under the vacuum last frame

 public:
  MoneyCollector_GameManager();

  void InitGame();
  void NextPlate(engine::GameObject& source, engine::GameObject& target);
  void AreWeFullYet();
  void DropCoins();

  bool movable() const { return isMovable; }
  // A target plate under the full vacuum that the load does not belong on, or null.
  engine::GameObject* wrong_plate_under() const;
  // Coins that make a full load in the variant the scene chose.
  int capacity() const { return _2Types ? kCapacity2Types : kCapacity3Types; }
  int loads_to_finish() const { return _2Types ? 2 : 3; }

 protected:
  void required(engine::RequiredFields& fields) const override;
  void level_start() override;
  void level_update() override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

 private:
  engine::Task DoGenerate();
  engine::Task ReleaseVaccum();
  // Lets the coins of a part load fall back onto the table.
  engine::Task DropBack();
  void Suck(engine::GameObject& coin);
  void SuckResting();
  void TouchPlate(engine::GameObject& plate);
  // A stroke on the table (a press that did not land on a button) is
  // answered at each step it takes (a plate taking the load, a full load
  // over a wrong plate), or, having taken none, when it lifts: coins drawn
  // in, or nothing done.
  void judge_stroke();
  void answer_stroke(engine::Answer answer);
  // A coin or plate has two colliders; it enters the nozzle when the first of
  // them does and leaves when the last one has. True on that first one.
  bool count_entry(engine::GameObject& object, int change);

  struct Inside {
    engine::Handle key;
    engine::Ref<engine::GameObject> object;
    int colliders = 0;
  };
  std::vector<Inside> inside_;  // the objects in the nozzle, and how many of their colliders
};
