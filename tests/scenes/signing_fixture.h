// A signing scene for the component tests: a camera looking down +z at a
// signing area from the scene kit (canvas, check points on a line, tracker),
// the signing desk and the tube station, played through the pointer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/cashier_controller.h"
#include "components/drive_thru_drawer.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "scenes/signing_area.h"
#include "support/log_capture.h"

namespace testing_support {

class SigningTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  // Builds the scene; `points` check points, the desk's names, and a cashier
  // with or without an animator.
  void build(int points = 4, std::vector<std::string> names = {"Ada", "Bo", "Cy"}, bool cashier_animator = true);

  void frames(int n) {
    for (int i = 0; i < n; ++i) e.step(kDt);
  }
  // The screen point of a point in the area's local plane (metres).
  glm::vec2 at(glm::vec2 local) const;
  // The screen point on the signature line at fraction u from its left end.
  glm::vec2 on_line(float u) const;
  // The screen point of check point i.
  glm::vec2 point(int i) const;
  // Down at the first point, one move per frame, up at the last.
  void stroke(const std::vector<glm::vec2>& points);
  // A stroke along the line from fraction u0 to u1 in small steps.
  void stroke_along(float u0, float u1, int steps = 30);
  void tap(glm::vec2 p);
  int inked_pixels() const;
  std::vector<bool> flags() const { return area.tracker->checkedList; }
  int count(const std::string& line) const;

  LogCapture log;
  engine::Engine e;
  engine::Camera* camera = nullptr;
  scenes::kit::SigningArea area;
  Tollbrook::DriveThruDrawer* desk = nullptr;
  Tollbrook::CashierController* station = nullptr;
  engine::GameObject* cashier = nullptr;
  glm::vec2 size{4.0f, 1.6f};
};

}  // namespace testing_support
