// What the drive-through shows a new player: once the check is signed, a
// ghost finger bobs over the note to tap first (the largest that does not
// pay more than is due) until the first note is tapped; the amount due turns
// red the moment it drops below zero; taps and landings are heard.
#pragma once

#include <glm/vec4.hpp>

#include "levels/teller/drive_thru.h"

class DriveThruHint : public engine::Component {
 public:
  engine::Ref<Tollbrook::DriveThruMgr> manager;
  engine::Ref<engine::GameObject> finger;
  glm::vec4 due_colour{1.0f};
  glm::vec4 over_colour{0.95f, 0.25f, 0.2f, 1.0f};

  // The note the finger shows now, or null.
  engine::GameObject* target() const;
  std::string type_name() const override { return "DriveThruHint"; }

 protected:
  void update() override;

 private:
  float time_ = 0.0f;
  int launched_seen_ = 0;
  int due_seen_ = 0;
};
