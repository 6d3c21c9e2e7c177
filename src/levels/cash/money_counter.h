// The money counter: a counting machine on a table and three baskets, each
// labelled with a number. Three rounds: the player presses the machine's
// button, the machine runs for two seconds, its display shows the round's
// amount, the stack of notes sinks a step, and a bundle stamped with the
// amount comes out; tapping the basket with that number sends the bundle in.
// After the third bundle the level pays out.
#pragma once

#include <optional>
#include <string>

#include "frame/rewarding_level.h"
#include "platform/core/scene.h"
#include "platform/physics/layers.h"
#include "platform/render/mesh_renderer.h"

// One basket: its number, read from its label every frame.
class BasketSpot : public engine::Component {
 public:
  int value = 0;
  engine::Ref<engine::TextMesh> SpotText;
  bool Left = false, Center = false, Right = false;

  // The label as a decimal integer; none when it holds something else.
  static std::optional<int> parse(const std::string& text);

 protected:
  void update() override;
};

// The stamp on a counted bundle.
class CollectableItem : public engine::Component {
 public:
  engine::Ref<engine::TextMesh> sticker;
  void SetStamp_Value(const std::string& value);
};

class MoneyCounter_GameManager : public RewardingLevel {
 public:
  // Height of the stack while it is hidden, before play.
  static constexpr float kHiddenHeight = 1.815f;

  engine::Ref<engine::GameObject> Play_UI;
  engine::LayerMask hitLayers;
  engine::Ref<engine::GameObject> MoneyPacket;
  bool DragDown = false;
  engine::Ref<engine::GameObject> Table;
  engine::Ref<engine::TextMesh> CounterText;
  int CounterVar = 0;

 private:
  float stoppingValue1 = 1.724f, stoppingValue2 = 1.598f, stoppingValue3 = 1.472f;

 public:
  bool round1 = false, round2 = false, round3 = false;
  int countingRound1 = 0;
  engine::Ref<engine::TextMesh> roundValue1;
  int countingRound2 = 0;
  engine::Ref<engine::TextMesh> roundValue2;
  int countingRound3 = 0;
  engine::Ref<engine::TextMesh> roundValue3;
  engine::Ref<engine::GameObject> Button;
  int clickIndex = 0;
  bool clickable = false;
  bool canBuzz = false;
  engine::LayerMask spotLayer;
  // The machine's body: a tap on it beside the button is answered as doing
  // nothing (optional).
  engine::LayerMask machineLayer;
  engine::Ref<engine::GameObject> CollectingVFX, StackingVFX;
  engine::Prefab Money_Collectable;
  engine::Ref<engine::Transform> spawn_Collectable;
  engine::Ref<engine::GameObject> recentCollectable;
  // The last bundle is out on the table and not yet sent to a basket.
  bool bundleWaiting = false;

 private:
  int minimum = 400;
  float time = 0.015f;

 public:
  MoneyCounter_GameManager();
  void BeginATM();

  // The height the stack sinks to in a round (1 to 3).
  float stopping_value(int round) const;

 protected:
  void required(engine::RequiredFields& fields) const override;
  void level_start() override;
  void level_update() override;

 private:
  engine::Task Begin();
  // Sends the last bundle into a basket: the basket place's animation.
  void MoveBundle(const BasketSpot& basket);
};
