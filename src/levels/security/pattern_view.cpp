/*
 * Redraws the pattern's line each frame from the level's list of connected dots. awake gathers the
 * beads; update turns the dots into screen points, adds the finger's position while it is down,
 * and passes them to draw_line, which places beads and hides the rest. The only state kept between
 * frames besides the beads is the last count of dots, used for the click.
 */
#include "levels/security/pattern_view.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace {

glm::vec2 centre_of(const engine::GameObject& o) { return engine::ui_screen_rect(o).center(); }

}  // namespace

void PatternView::awake() {
  if (engine::GameObject* pool = lines.get()) {
    for (engine::Transform* bead : pool->transform().children()) beads_.emplace_back(bead->game_object());
  }
}

// Beads along the polyline through `points` (screen pixels), in the lines
// rect's canvas units.
void PatternView::draw_line(const std::vector<glm::vec2>& points) {
  engine::GameObject* pool = lines.get();
  const engine::Canvas* canvas = pool ? pool->get_in_parent<engine::Canvas>() : nullptr;
  size_t used = 0;
  if (canvas && points.size() >= 2) {
    // The floor keeps the divisions below from dividing by zero.
    const float scale = std::max(canvas->scale_factor(), 1e-4f);
    const glm::vec2 origin = engine::ui_screen_rect(*pool).min;
    for (size_t i = 1; i < points.size() && used < beads_.size(); ++i) {
      const glm::vec2 from = (points[i - 1] - origin) / scale, to = (points[i] - origin) / scale;
      // Rounding down stretches the gaps to fit: 100 units at spacing 13 make 7 steps of about
      // 14.3. The minimum of 1 keeps a short segment from dividing by 0 steps.
      const int steps = std::max(1, static_cast<int>(glm::distance(from, to) / beadSpacing));
      // Later segments skip step 0, since the segment before already put a bead on the shared
      // point.
      for (int s = i == 1 ? 0 : 1; s <= steps && used < beads_.size(); ++s) {
        engine::GameObject* bead = beads_[used++].get();
        if (!bead) continue;
        bead->set_active(true);
        if (auto* rect = bead->get<engine::RectTransform>()) {
          rect->anchored_position = glm::mix(from, to, static_cast<float>(s) / static_cast<float>(steps));
        }
      }
    }
  }
  // With no canvas or fewer than two points, used is still 0 and the whole pool is hidden.
  for (size_t i = used; i < beads_.size(); ++i) {
    if (engine::GameObject* bead = beads_[i].get()) bead->set_active(false);
  }
}

void PatternView::update() {
  const SmsHack_LevelManager* level = manager.get();
  if (!level) return;
  // A click for each dot connected.
  if (level->Connections.size() > heard_connections_) engine().audio().play(engine::Cue::Key);
  // Stored when the count falls too, so after a drop from 3 to 0 the next dot clicks again.
  heard_connections_ = level->Connections.size();
  std::vector<glm::vec2> points;
  for (const auto& dot : level->Connections) {
    if (const engine::GameObject* o = dot.get()) points.push_back(centre_of(*o));
  }
  // The line follows the finger on from the last dot while it is down.
  if (!level->unlocked && !points.empty() && engine().pointer().held()) points.push_back(engine().pointer().position());
  draw_line(points);
  if (engine::GameObject* screen = unlockedScreen.get()) screen->set_active(level->unlocked);
  if (engine::GameObject* hint = slideHint.get()) hint->set_active(!level->unlocked);
  if (engine::Text* label = lockLabel.get()) {
    const char* want = level->unlocked ? kUnlocked : kLocked;
    if (label->text != want) label->text = want;
  }
}
