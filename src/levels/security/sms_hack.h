// The phone pattern hack: a phone's unlock grid of dots on the screen. When
// the level starts only a random run of 5 to 7 consecutive dots stays; the
// player slides a finger over them, each dot connects once and takes the
// connected colour, and with the whole run connected the phone is unlocked.
// Unlocked, it ends like the paying levels (confetti, the next-level panel,
// the reward), so the list goes on past it and wraps to the first level.
#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "frame/rewarding_level.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_input.h"

class SmsHack_LevelManager : public RewardingLevel {
 public:
  // Run lengths are drawn from kShortestRun up to but not including kLongestRun + 1.
  static constexpr int kShortestRun = 4;
  static constexpr int kLongestRun = 6;

  std::vector<engine::Ref<engine::GameObject>> Pattern;
  int randomDestroyStartCall = 0;
  int randomDestroyEndCall = 0;
  int requiredCount = 0;
  std::vector<engine::Ref<engine::GameObject>> Connections;
  bool unlocked = false;

  void ConnectPatterns(engine::GameObject& pattern);
  // Every dot of the run is connected: the phone opens.
  bool complete() const { return static_cast<int>(Connections.size()) - 1 >= requiredCount; }

 protected:
  void required(engine::RequiredFields& fields) const override;
  void level_start() override;
  void level_update() override;

 private:
  void OnStartPatternsMiniGame();

  bool Init = true;
};

// One dot: its own image and its first child's icon image take the connected
// colour once the finger has passed over it.
class PatternButton : public engine::Component {
 public:
  bool Enlisted = false;

  void OnConnectingButton(glm::vec4 connectedColor);

 protected:
  void start() override;

 private:
  engine::Ref<engine::Image> backColor;
  engine::Ref<engine::Image> iconColor;
};

// Watches the pointer: every dot (tag "Pattern") it passes over is connected
// once, in the order reached. A slide (a press that did not land on a
// button) is one move, answered once: when it completes the run, else when
// it lifts (dots connected, or none).
class PatternConnect : public engine::Component {
 public:
  engine::Ref<SmsHack_LevelManager> GetLevelManager;
  engine::Ref<engine::GameObject> HoveredObj;
  glm::vec4 connectedColor{0.15f, 0.8f, 0.21f, 1.0f};

  bool IsPointerOverUIElement();

 protected:
  void start() override;
  void update() override;

 private:
  bool IsPointerOverUIElement(const std::vector<engine::GameObject*>& results);
  static std::vector<engine::GameObject*> GetEventSystemRaycastResults(engine::Engine& engine);
  // The connection test at one screen point, against this frame's UI.
  void connect_at(const std::vector<engine::UiDrawItem>& ui, glm::vec2 screen);
  void judge_slide();

  // Where the pointer was left by the scene before; it counts only once it
  // has been pressed or moved in this one.
  glm::vec2 inherited_position_{0.0f};
  bool pointer_in_level_ = false;
  bool sliding_ = false;          // a slide is on and not yet answered
  int connected_in_slide_ = 0;
  bool unlock_answered_ = false;
  engine::Ref<engine::GameObject> last_connected_;
};
