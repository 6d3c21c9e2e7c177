// What the bank robbery tells a player at a glance: a banner saying whether
// the robber is watching the alarm buttons or looking away, a "!" over the
// robber while he is alarmed, and the siren's sound when the police come.
// (The marker with "TAP!" over the lit button and the ghost finger on it are
// the kit's hints, asking `lit_button`.)
#pragma once

#include <string>

#include "levels/security/bank_robbery.h"
#include "platform/ui/graphic.h"

class RobberyHint : public engine::Component {
 public:
  engine::Ref<RobberyLevel_Manager> manager;
  engine::Ref<engine::GameObject> banner;   // the banner's pill, hidden until play begins
  engine::Ref<engine::Text> bannerText;
  engine::Ref<engine::GameObject> alert;    // "!" over the robber's head

  glm::vec4 watchingColor{0.75f, 0.15f, 0.15f, 0.9f};
  glm::vec4 safeColor{0.08f, 0.45f, 0.15f, 0.92f};
  glm::vec4 calmColor{0.12f, 0.16f, 0.23f, 0.8f};

  // The banner's lines, one per situation.
  static constexpr const char* kWatching = "He is watching the alarms. Wait...";
  static constexpr const char* kSafe = "He looks away! Press the lit alarm";
  static constexpr const char* kAlarmed = "He heard something! Keep still...";
  static constexpr const char* kWaiting = "Wait until he looks away";
  static constexpr const char* kWon = "The police are here!";

  // The button lit now, if any.
  static DynamicButton* lit_button(const RobberyLevel_Manager& level);

 protected:
  void update() override;

 private:
  void say(const char* line, glm::vec4 color);
  bool siren_heard_ = false;
};
