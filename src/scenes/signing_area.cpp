/*
 * Assembles a place to sign from a box, a guide line, a transparent drawing canvas and a row of
 * check points, then ties it to a desk. Sizes and offsets are mostly fractions of the requested
 * width and height, so the layout scales with the options. The canvas and tracker are shared: the
 * hint receives both here, and signing_desk passes the same two to the desk, so it needs an area
 * that signing_area has already filled in.
 */
#include "scenes/signing_area.h"

#include "components/check_point.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/feedback.h"
#include "scenes/hint.h"
#include "scenes/kit.h"

namespace scenes::kit {

namespace {

// Unlit and without shadows, so the marks keep their plain colour whatever the scene's light.
engine::GameObject& flat(engine::Engine& e, std::string name, glm::vec3 position, glm::vec3 scale, glm::vec4 colour,
                         engine::GameObject& parent, engine::Mesh mesh = engine::Mesh::Quad) {
  engine::GameObject& o = e.create(std::move(name), &parent);
  o.transform().local_position = position;
  o.transform().local_scale = scale;
  o.add<engine::MeshRenderer>(mesh, engine::Material::unlit(colour)).cast_shadows = false;
  return o;
}

}  // namespace

SigningArea signing_area(engine::Engine& e, const SigningAreaOptions& o, engine::GameObject* parent) {
  answer_view(e);  // the strokes' answers are heard and the hint sees them
  SigningArea area;
  const float w = o.size.x, h = o.size.y;
  // The signing line lies below the centre; the cross, check points and their dots are placed from
  // it and move with it.
  const float line_y = -0.18f * h;

  engine::GameObject& root = e.create(o.name, parent);
  root.transform().local_position = o.position;
  root.transform().set_local_euler(o.euler);
  area.root = &root;

  // A pale box where the signature goes, the line, and the cue.
  flat(e, "SignBox", {0, 0, 0.004f}, {w, h, 1}, hex("#eef4ff"), root);
  const glm::vec4 line = hex("#4d596d");
  engine::GameObject& guide = flat(e, "GuideLine", {0, line_y, 0.002f}, {w * 0.86f, 0.012f * h + 0.01f, 1}, line, root);
  label3d(e, "Cross", "x", {-0.46f * w, line_y + 0.09f * h, -0.001f}, 0.22f * h, line, &root);
  const float cue = (o.large_print ? 0.32f : 0.2f) * h;
  label3d(e, "SignHere", "Sign here", {0, (o.large_print ? 0.28f : 0.26f) * h, -0.001f}, cue, hex("#6b7890"), &root);

  // The canvas itself, transparent, in front of the line.
  engine::GameObject& paper = e.create("drawable", &root);
  paper.transform().local_scale = {w, h, 1};
  paper.add<engine::MeshRenderer>(engine::Mesh::Quad, nullptr).cast_shadows = false;
  auto& canvas = paper.add<engine::DrawingCanvas>();
  canvas.resolution = o.resolution;
  canvas.brush_size = 7.0f;
  canvas.ink_color = hex("#1b2f8a");
  area.canvas = &canvas;

  auto& tracker = root.add<Tollbrook::SampleSignController>();
  area.tracker = &tracker;
  auto& hint = root.add<Tollbrook::SignatureHint>();
  area.hint = &hint;
  hint.canvas = canvas;
  hint.tracker = tracker;
  hint.guide = guide.get<engine::MeshRenderer>();
  hint.guide_colour = line;

  // A negative count becomes zero, which leaves the area without check points or dots.
  const int n = std::max(0, o.points);
  for (int i = 0; i < n; ++i) {
    // A single point goes in the middle, which also avoids dividing by zero. Five points give 0,
    // 0.25, 0.5, 0.75 and 1, so x runs from -0.38 to 0.38 of the width, inside the line's ends at
    // 0.43.
    const float u = n == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(n - 1);
    const float x = (-0.38f + 0.76f * u) * w;
    engine::GameObject& point = e.create("checkPoints[" + std::to_string(i) + "]", &root);
    point.transform().local_position = {x, line_y, -0.01f};
    // Tall enough to catch a stroke that strays from the line: it reaches from -0.49 to 0.13 of
    // the height. Up to 11 points leave gaps between boxes; at 12 the spacing drops to 0.069 of
    // the width and they overlap.
    point.add<engine::BoxCollider>(glm::vec3(0.07f * w, 0.62f * h, 0.04f));
    auto& controller = point.add<Tollbrook::CheckPointController>();
    // The id equals the point's index in the tracker's list and in the hint's dots, so all three
    // must be filled in the same order.
    controller.checkPointId = i;
    tracker.checkPoints.push_back(controller);
    engine::GameObject& dot = flat(e, "Dot", {0, 0, 0.006f}, glm::vec3(0.07f * h + 0.012f), hex("#8c99ab"), point,
                                   engine::Mesh::Sphere);
    hint.dots.push_back(dot.get<engine::MeshRenderer>());
  }

  engine::GameObject& note = e.create("TryAgain", &root);
  note.transform().local_position = {0, (o.large_print ? -0.14f : -0.38f) * h, -0.002f};
  note.add<engine::TextMesh>(o.large_print ? "Try again: one stroke\nthrough every dot" : "Try again: one stroke through every dot",
                             (o.large_print ? 0.3f : 0.13f) * h, hex("#d33a3a"))
      .bold = true;
  hint.tryAgain = note;

  // The kit's hint on the area itself (so it rests while the area is hidden):
  // a ghost finger drawing one stroke along the line, just above the paper.
  engine::Ref<Tollbrook::SignatureHint> asks(&hint);
  auto& stroke = root.add<Hint>();
  stroke.motion = Hint::Motion::Glide;
  // Captures a checked reference. If the hint is gone or has no stroke to offer, an empty step is
  // returned; otherwise the finger glides from the first object to the last.
  stroke.next = [asks] {
    engine::GameObject *first = nullptr, *last = nullptr;
    if (!asks || !asks->stroke(first, last)) return HintStep{};
    return HintStep{first, std::nullopt, std::nullopt, last};
  };
  stroke.finger = ghost_finger(e, "SignHint", 0.16f * h + 0.04f, &root);
  // Lifts the finger towards the viewer. It is worked out once from the rotation set above, so
  // turning the root later does not update it.
  stroke.offset = -root.transform().forward() * 0.05f;
  stroke.period = 2.0f;
  stroke.bob = 0.02f * h;
  area.finger = stroke.finger.get();
  return area;
}

// Both label objects must carry a TextMesh, since the desk is given that component and not the
// object.
Tollbrook::DriveThruDrawer& signing_desk(engine::Engine& e, const SigningArea& area, engine::GameObject& cashier,
                                         engine::GameObject& name_label, engine::GameObject& amount_label,
                                         std::vector<std::string> names) {
  auto& desk = e.create("DriveThruDrawer").add<Tollbrook::DriveThruDrawer>();
  desk.cashier = cashier;
  desk.checkName = name_label.get<engine::TextMesh>();
  desk.checkAmount = amount_label.get<engine::TextMesh>();
  desk.nameList = std::move(names);
  desk.drawable = area.canvas;
  desk.currentSignController = area.tracker;
  return desk;
}

}  // namespace scenes::kit
