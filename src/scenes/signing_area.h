// A signing area for the scene kit: a drawing canvas over a sheet, a faint
// signature line with a "Sign here" cue, check points along the line (tall
// enough that one natural left-to-right stroke across it crosses them all),
// their tracker on the area's root (hiding the area gives the next signature
// fresh flags), and the hint that shows the stroke and a rejected one.
//
// The area lies in its root's local xy plane, facing -z (towards a camera
// looking down +z); place and turn the root so it faces the camera.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "components/drive_thru_drawer.h"
#include "components/sample_sign_controller.h"
#include "components/signature_hint.h"
#include "platform/core/engine.h"
#include "platform/draw/drawing_canvas.h"

namespace scenes::kit {

struct SigningAreaOptions {
  std::string name = "drawer";
  glm::vec3 position{0.0f};
  glm::vec3 euler{0.0f};        // degrees
  glm::vec2 size{2.0f, 0.8f};   // world units
  int points = 5;
  glm::ivec2 resolution{512, 208};
  // "Sign here" and the retry message in print half as large again (the
  // message in two lines), for an area that shows small on a phone.
  bool large_print = false;
};

struct SigningArea {
  engine::GameObject* root = nullptr;  // named after options.name
  engine::DrawingCanvas* canvas = nullptr;
  Tollbrook::SampleSignController* tracker = nullptr;
  Tollbrook::SignatureHint* hint = nullptr;
  engine::GameObject* finger = nullptr;  // the kit hint's ghost finger, drawing the stroke
};

SigningArea signing_area(engine::Engine& e, const SigningAreaOptions& options, engine::GameObject* parent = nullptr);

// The signing desk ("DriveThruDrawer") judging this area: it writes its check
// onto the two labels (a name from `names`, an amount) and tells `cashier`'s
// animator "HideCheck" on a signature.
Tollbrook::DriveThruDrawer& signing_desk(engine::Engine& e, const SigningArea& area, engine::GameObject& cashier,
                                         engine::GameObject& name_label, engine::GameObject& amount_label,
                                         std::vector<std::string> names);

}  // namespace scenes::kit
