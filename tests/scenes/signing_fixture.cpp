/*
 * Builds the signing scene, turns places on the paper into screen points and plays pointer strokes
 * there one frame at a time. The helpers work through the camera and area that build fills in, so
 * a test calls build first. What a stroke did is then read back from the canvas image and the
 * captured log.
 */
#include "signing_fixture.h"

#include <memory>

#include "platform/anim/animator.h"
#include "platform/render/mesh_renderer.h"

namespace testing_support {

// A test that wants another size sets it before this call, because on_line later works from the
// same value. The desk and station get their references before the batch ends, and one frame runs
// before the test acts.
void SigningTest::build(int points, std::vector<std::string> names, bool cashier_animator) {
  e.begin_batch();
  engine::GameObject& cam = e.create("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().local_position = {0.0f, 0.0f, -6.0f};
  camera = &cam.add<engine::Camera>();

  scenes::kit::SigningAreaOptions options;
  options.size = size;
  options.points = points;
  area = scenes::kit::signing_area(e, options);

  cashier = &e.create("Cashier");
  if (cashier_animator) {
    auto& animator = cashier->add<engine::Animator>();
    animator.add_state("Idle", std::make_shared<engine::AnimationClip>("Idle", 1.0f, true));
  }
  station = &e.create("CashierController").add<Tollbrook::CashierController>();
  station->check = area.root;

  engine::GameObject& desk_object = e.create("DriveThruDrawer");
  desk = &desk_object.add<Tollbrook::DriveThruDrawer>();
  desk->cashier = *cashier;
  desk->nameList = std::move(names);
  desk->drawable = area.canvas;
  desk->currentSignController = area.tracker;
  desk->checkName = desk_object.add<engine::TextMesh>("name");
  e.end_batch();
  frames(1);
}

glm::vec2 SigningTest::at(glm::vec2 local) const {
  return glm::vec2(camera->world_to_screen(area.root->transform().transform_point({local.x, local.y, 0.0f})));
}

// With the default size, u = 0 gives x = -1.8, u = 1 gives x = 1.8, and y stays at -0.288.
glm::vec2 SigningTest::on_line(float u) const {
  return at({(-0.45f + 0.9f * u) * size.x, -0.18f * size.y});
}

glm::vec2 SigningTest::point(int i) const {
  const auto& p = area.tracker->checkPoints[static_cast<size_t>(i)];
  return glm::vec2(camera->world_to_screen(p->transform().position()));
}

// Needs at least one point. Each event gets its own frame, so n points take n + 1 frames.
void SigningTest::stroke(const std::vector<glm::vec2>& points) {
  e.pointer().push_down(points.front());
  frames(1);
  for (size_t i = 1; i < points.size(); ++i) {
    e.pointer().push_move(points[i]);
    frames(1);
  }
  e.pointer().push_up(points.back());
  frames(1);
}

// Both ends are included, so 30 steps make 31 points; steps must be above zero because it divides.
void SigningTest::stroke_along(float u0, float u1, int steps) {
  std::vector<glm::vec2> points;
  for (int i = 0; i <= steps; ++i) points.push_back(on_line(u0 + (u1 - u0) * static_cast<float>(i) / steps));
  stroke(points);
}

void SigningTest::tap(glm::vec2 p) {
  e.pointer().push_down(p);
  frames(1);
  e.pointer().push_up(p);
  frames(1);
}

// Counts faint pixels too, as any alpha above zero is ink.
int SigningTest::inked_pixels() const {
  const engine::Image8& img = *area.canvas->image();
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) n += img.alpha(x, y) > 0 ? 1 : 0;
  return n;
}

// Matches whole info lines, not parts of them.
int SigningTest::count(const std::string& line) const {
  int n = 0;
  for (const std::string& l : log.infos()) n += l == line;
  return n;
}

}  // namespace testing_support
