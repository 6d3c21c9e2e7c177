// What the phone pattern shows besides its dots: the line drawn through the
// connected dots in the order they were reached (and on to the finger while
// it is down), and the "unlocked" screen at the end; a click for every dot
// connected. (The ghost finger is the kit's hint; the slide's answer is the
// level's.)
//
// The line is a row of small round beads from a pool the scene lays under
// the dots; beads this frame does not need are hidden.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "levels/security/sms_hack.h"

class PatternView : public engine::Component {
 public:
  engine::Ref<SmsHack_LevelManager> manager;
  engine::Ref<engine::GameObject> lines;     // a rect over the phone's screen whose children are the beads
  engine::Ref<engine::GameObject> unlockedScreen;
  engine::Ref<engine::GameObject> slideHint;  // the message's "slide over the dots": gone once the phone is open
  engine::Ref<engine::Text> lockLabel;
  float beadSpacing = 13.0f;  // canvas units between beads

  static constexpr const char* kLocked = "LOCKED";
  static constexpr const char* kUnlocked = "UNLOCKED";

 protected:
  void awake() override;
  void update() override;

 private:
  void draw_line(const std::vector<glm::vec2>& points);

  std::vector<engine::Ref<engine::GameObject>> beads_;
  size_t heard_connections_ = 0;
};
