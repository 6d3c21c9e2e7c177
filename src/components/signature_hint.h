// What a signing area shows a player: the dots of its check points on the
// signature line (each turns green once crossed) and, when whoever judges
// the area's strokes rejects one (an answer about its canvas), a red flash
// of the line with a "Try again" note while the ink clears; an accepted
// signature ends any flash at once. The kit's hint asks it whether to draw
// the stroke along the line: until the first pen-down.
#pragma once

#include <vector>

#include "components/sample_sign_controller.h"
#include "platform/core/answer.h"
#include "platform/core/game_object.h"
#include "platform/draw/drawing_canvas.h"
#include "platform/render/mesh_renderer.h"

namespace Tollbrook {

class SignatureHint : public engine::Component {
 public:
  static constexpr float kFlashSeconds = 0.8f;

  engine::Ref<engine::DrawingCanvas> canvas;
  engine::Ref<SampleSignController> tracker;
  engine::Ref<engine::MeshRenderer> guide;    // the signature line
  engine::Ref<engine::GameObject> tryAgain;   // shown while the line flashes
  std::vector<engine::Ref<engine::MeshRenderer>> dots;  // one per check point, in order
  glm::vec4 guide_colour{0.3f, 0.35f, 0.45f, 1.0f};
  glm::vec4 dot_colour{0.55f, 0.6f, 0.68f, 1.0f};
  glm::vec4 checked_colour{0.15f, 0.75f, 0.25f, 1.0f};
  glm::vec4 wrong_colour{0.9f, 0.2f, 0.2f, 1.0f};
  // The first and last check points while the stroke is to be shown (until
  // the first pen-down); false when it is not.
  bool stroke(engine::GameObject*& first, engine::GameObject*& last) const;
  bool hint_done() const { return pen_seen_; }
  bool flashing() const { return flash_ > 0.0f; }
  int rejections() const { return rejections_; }

  std::string type_name() const override { return "SignatureHint"; }

 protected:
  void awake() override;
  void update() override;

 private:
  void answered(const engine::Answer& answer);

  engine::Connection down_, answers_;
  bool pen_seen_ = false;
  float flash_ = 0.0f;
  int rejections_ = 0;
};

}  // namespace Tollbrook
