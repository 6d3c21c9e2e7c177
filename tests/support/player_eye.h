// The player's-eye check: looks at every object marked as something a player
// must read or touch (components/player_eye_mark.h) as it shows on the
// screen, in CSS px of that screen, and says what a player could not read
// or touch:
// - text: its capital letters at least kMinCap3d CSS px tall in the scene
//   (kMinCapScreen on the screen), reading left to right towards the camera
//   (not mirrored, not upside down, not seen edge-on);
// - a touch box (a collider's, a control's rect) at least kTouch CSS px
//   each way;
// - wholly inside the screen and its safe area;
// - not covered by a screen element drawn over it.
// What moves on the screen or in the scene (a paper sliding in, a camera
// easing, a paper sliding in while the camera eases after it) is looked at
// once it comes to rest, as a player would; what a card that asks to be
// dealt with first (the start card, an end panel) hides is not in play
// while it shows.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "components/player_eye_mark.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_input.h"
#include "scenes/kit.h"

namespace testing_support {

struct EyeShape {
  const char* name;
  glm::ivec2 size;
  engine::ScreenTraits traits;
};

// The phones and the tablet every level is looked at on: upright,
// sideways, a tablet, and sideways with a notch's 47 px on either side.
inline std::vector<EyeShape> eye_shapes() {
  engine::ScreenTraits notch;
  notch.safe_insets = {47.0f, 0.0f, 47.0f, 0.0f};
  return {{"390x844", {390, 844}, {}},
          {"844x390", {844, 390}, {}},
          {"1280x800", {1280, 800}, {}},
          {"844x390+notch", {844, 390}, notch}};
}

class PlayerEye {
 public:
  static constexpr float kMinCap3d = 10.0f;
  static constexpr float kMinCapScreen = scenes::kit::kHintCapCss;
  static constexpr float kTouch = scenes::kit::kTouchCss;
  // Text seen more than this far off its face (degrees) reads edge-on.
  static constexpr float kMaxSlant = 72.0f;
  // Text whose baseline runs more than this far off the horizontal.
  static constexpr float kMaxTilt = 50.0f;
  // A thing that moved more than this (CSS px) on the screen, or this far
  // (world units) in the scene, since the last look is in motion.
  static constexpr float kAtRest = 1.5f;
  static constexpr float kAtRestWorld = 0.003f;

  explicit PlayerEye(engine::Engine& game) : game_(game) {}

  // Looks at everything marked that shows now; each failure names the
  // object and the figure ("PassportName \"Omar\": cap height 7.3 px < 10").
  std::vector<std::string> look() {
    std::vector<std::string> out;
    const engine::ScreenTraits& traits = game_.screen_traits();
    ratio_ = std::max(traits.pixel_ratio, 0.01f);
    screen_ = game_.screen_size();
    safe_ = engine::safe_rect(screen_, traits);
    draw_ = engine::ui_draw_list(game_);
    camera_ = engine::Camera::main(game_);
    modal_at_ = -1;
    for (size_t i = 0; i < draw_.size(); ++i) {
      const auto* mark = draw_[i].graphic->game_object().get<PlayerEyeMark>();
      if (mark && mark->modal) modal_at_ = static_cast<int>(i);
    }
    std::map<const engine::GameObject*, glm::vec2> seen;
    std::map<const engine::GameObject*, glm::vec3> placed;
    for (engine::GameObject* o : game_.objects()) {
      const auto* mark = o->get<PlayerEyeMark>();
      if (!mark || mark->modal || !o->active_in_hierarchy()) continue;
      std::optional<Look> l = mark->kind == PlayerEyeMark::Kind::Read ? read(*o) : touch(*o);
      if (!l) continue;
      const glm::vec2 centre = (l->min + l->max) * 0.5f;
      seen[o] = centre;
      const glm::vec3 world = o->transform().position();
      placed[o] = world;
      const auto before = last_.find(o);
      if (before == last_.end() || glm::distance(before->second, centre) / ratio_ > kAtRest) continue;
      if (const auto was = last_world_.find(o); was != last_world_.end() && glm::distance(was->second, world) > kAtRestWorld) {
        continue;
      }
      for (std::string& f : l->faults) out.push_back(describe(*o) + ": " + f);
      if (!inside(l->min, l->max, safe_)) {
        out.push_back(describe(*o) + ": shows at " + box(l->min, l->max) + ", outside the " +
                      (inside(l->min, l->max, {0, 0, glm::vec2(screen_)}) ? "safe area " + box({safe_.x, safe_.y}, {safe_.z, safe_.w})
                                                                          : "screen " + box({0, 0}, glm::vec2(screen_))));
      }
      if (const engine::GameObject* over = cover(*o, l->min, l->max, l->draw_index)) {
        out.push_back(describe(*o) + ": covered by " + over->name);
      }
    }
    last_ = std::move(seen);
    last_world_ = std::move(placed);
    return out;
  }

 private:
  struct Look {
    glm::vec2 min{0.0f}, max{0.0f};  // device px
    int draw_index = -1;             // screen elements: where in the draw order
    std::vector<std::string> faults;
  };

  static std::string px(float v) {
    std::ostringstream s;
    s.precision(3);
    s << v;
    return s.str();
  }
  std::string box(glm::vec2 lo, glm::vec2 hi) const {
    return px(lo.x / ratio_) + "," + px(lo.y / ratio_) + " to " + px(hi.x / ratio_) + "," + px(hi.y / ratio_);
  }
  static std::string describe(const engine::GameObject& o) {
    std::string name = o.name;
    for (const engine::Transform* t = o.transform().parent(); t && name.size() < 60; t = t->parent()) {
      if (t->game_object().get<engine::Canvas>()) break;
      name = t->game_object().name + "/" + name;
    }
    if (const auto* t = o.get<engine::TextMesh>()) return name + " \"" + t->text + "\"";
    if (const auto* t = o.get<engine::Text>()) return name + " \"" + t->text + "\"";
    return name;
  }
  static bool inside(glm::vec2 lo, glm::vec2 hi, glm::vec4 area) {
    constexpr float kSlack = 0.5f;
    return lo.x >= area.x - kSlack && lo.y >= area.y - kSlack && hi.x <= area.z + kSlack && hi.y <= area.w + kSlack;
  }

  int draw_index_of(const engine::GameObject& o) const {
    for (size_t i = 0; i < draw_.size(); ++i) {
      if (&draw_[i].graphic->game_object() == &o) return static_cast<int>(i);
    }
    return -1;
  }
  // Behind a card that asks to be dealt with first.
  bool behind_modal(int draw_index) const { return modal_at_ >= 0 && draw_index < modal_at_; }

  // How wide a line of text of this height runs, from the face's advances
  // by kind of character (lower case, capitals, digits, spaces), in line
  // heights: near enough to tell one line from two and a word on the
  // screen from one past its edge.
  static float text_width(const std::string& text, float line, bool bold) {
    float width = 0.0f;
    for (unsigned char c : text) {
      if ((c & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte
      const float lower = bold ? 0.51f : 0.45f, upper = bold ? 0.66f : 0.6f, digit = bold ? 0.6f : 0.55f;
      width += std::islower(c) ? lower : std::isupper(c) ? upper : std::isdigit(c) ? digit : c == ' ' ? 0.29f : lower;
    }
    return width * line;
  }

  std::optional<Look> read(engine::GameObject& o) {
    if (const auto* t = o.get<engine::Text>()) {
      if (t->text.empty() || !t->enabled()) return std::nullopt;
      const int index = draw_index_of(o);
      if (index < 0 || behind_modal(index)) return std::nullopt;
      const engine::Canvas* canvas = o.get_in_parent<engine::Canvas>();
      const float line = t->font_size * (canvas ? canvas->scale_factor() : 1.0f);
      const engine::Rect rect = engine::ui_screen_rect(o);
      // The drawn words: as wide as they run, wrapped to the rect's width.
      const float width = text_width(t->text, line, t->bold);
      const float room = std::max(rect.size().x, 1.0f);
      const float lines = std::max(1.0f, std::ceil(width / room - 0.02f));
      const float w = std::min(width, room);
      const float x0 = t->align == engine::Text::Align::Left    ? rect.min.x
                       : t->align == engine::Text::Align::Right ? rect.max.x - w
                                                                : rect.center().x - w * 0.5f;
      const float h = line * lines;
      Look l{{x0, rect.center().y - h * 0.5f}, {x0 + w, rect.center().y + h * 0.5f}, index, {}};
      const float cap = line * scenes::kit::kCapHeightPerLine / ratio_;
      if (cap < kMinCapScreen) l.faults.push_back("cap height " + px(cap) + " px < " + px(kMinCapScreen));
      if (lines > 1.0f && lines * t->font_size > rect_height_units(o) + 1.0f) {
        l.faults.push_back("runs over its box in " + px(lines) + " lines");
      }
      return l;
    }
    const auto* t = o.get<engine::TextMesh>();
    if (!t || t->text.empty() || !t->enabled() || !camera_ || modal_at_ >= 0) return std::nullopt;
    const glm::mat4 m = o.transform().local_to_world();
    const float w = text_width(t->text, t->character_size, t->bold);
    const float x0 = t->anchor == engine::TextMesh::Anchor::Left    ? 0.0f
                     : t->anchor == engine::TextMesh::Anchor::Right ? -w
                                                                    : -w * 0.5f;
    const float half = t->character_size * 0.5f;
    const auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    Look l;
    l.min = glm::vec2(std::numeric_limits<float>::max());
    l.max = glm::vec2(std::numeric_limits<float>::lowest());
    for (const glm::vec3& c : {at(x0, -half), at(x0 + w, -half), at(x0 + w, half), at(x0, half)}) {
      const glm::vec3 s = camera_->world_to_screen(c);
      if (s.z <= 0.0f) return std::nullopt;  // behind the camera: not shown
      l.min = glm::min(l.min, glm::vec2(s));
      l.max = glm::max(l.max, glm::vec2(s));
    }
    const glm::vec3 middle = at(x0 + w * 0.5f, 0.0f);
    const glm::vec2 centre(camera_->world_to_screen(middle));
    const glm::vec2 up = glm::vec2(camera_->world_to_screen(
                             at(x0 + w * 0.5f, t->character_size * scenes::kit::kCapHeightPerLine))) - centre;
    const glm::vec2 along = glm::vec2(camera_->world_to_screen(at(x0 + w * 0.5f + t->character_size, 0.0f))) - centre;
    const float cap = glm::length(up) / ratio_;
    if (cap < kMinCap3d) l.faults.push_back("cap height " + px(cap) + " px < " + px(kMinCap3d));
    // Its face turns to -z of its own axes: it must face the camera.
    const glm::vec3 face = -glm::normalize(glm::vec3(m[2]));
    const glm::vec3 eye = camera_->eye(screen_);
    const float slant = glm::degrees(std::acos(std::clamp(glm::dot(face, glm::normalize(eye - middle)), -1.0f, 1.0f)));
    const float cross = along.x * up.y - along.y * up.x;  // y runs down the screen
    if (slant > 90.0f || cross > 0.0f) {
      l.faults.push_back("reads mirrored (seen from behind)");
    } else if (slant > kMaxSlant) {
      l.faults.push_back("seen edge-on, " + px(slant) + " deg off its face");
    } else if (along.x <= 0.0f || std::abs(glm::degrees(std::atan2(along.y, along.x))) > kMaxTilt) {
      l.faults.push_back("does not read left to right (baseline at " + px(glm::degrees(std::atan2(-along.y, along.x))) +
                         " deg)");
    }
    return l;
  }

  static float rect_height_units(const engine::GameObject& o) {
    const auto* r = o.get<engine::RectTransform>();
    const engine::Canvas* canvas = o.get_in_parent<engine::Canvas>();
    if (!r || !canvas) return 0.0f;
    return engine::ui_screen_rect(o).size().y / canvas->scale_factor();
  }

  std::optional<Look> touch(engine::GameObject& o) {
    Look l;
    if (o.get<engine::RectTransform>()) {
      const auto* button = o.get<engine::Button>();
      if (button && !button->interactable) return std::nullopt;
      l.draw_index = draw_index_of(o);
      if (l.draw_index < 0 || behind_modal(l.draw_index)) return std::nullopt;
      const engine::Rect rect = engine::ui_screen_rect(o);
      l.min = rect.min;
      l.max = rect.max;
    } else {
      const auto* collider = o.get<engine::Collider>();
      if (!collider || !collider->enabled() || !camera_ || modal_at_ >= 0) return std::nullopt;
      const engine::Bounds b = collider->bounds();
      l.min = glm::vec2(std::numeric_limits<float>::max());
      l.max = glm::vec2(std::numeric_limits<float>::lowest());
      for (int i = 0; i < 8; ++i) {
        const glm::vec3 c{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
        const glm::vec3 s = camera_->world_to_screen(c);
        if (s.z <= 0.0f) return std::nullopt;
        l.min = glm::min(l.min, glm::vec2(s));
        l.max = glm::max(l.max, glm::vec2(s));
      }
    }
    const glm::vec2 size = (l.max - l.min) / ratio_;
    if (size.x < kTouch || size.y < kTouch) {
      l.faults.push_back("touch box " + px(size.x) + " x " + px(size.y) + " px < " + px(kTouch) + " x " + px(kTouch));
    }
    return l;
  }

  // The first screen element drawn over the thing at one of five points
  // across it (its middle and four points half way to its corners):
  // anything visible drawn after it that is not part of it.
  const engine::GameObject* cover(const engine::GameObject& o, glm::vec2 lo, glm::vec2 hi, int draw_index) const {
    const glm::vec2 c = (lo + hi) * 0.5f, q = (hi - lo) * 0.25f;
    for (const glm::vec2 p : {c, c - q, c + q, c + glm::vec2(q.x, -q.y), c + glm::vec2(-q.x, q.y)}) {
      for (int i = static_cast<int>(draw_.size()) - 1; i > draw_index; --i) {
        const engine::UiDrawItem& item = draw_[static_cast<size_t>(i)];
        const engine::GameObject& other = item.graphic->game_object();
        // A see-through ghost that takes no tap (a hint's finger) lies
        // over what it points at without hiding it.
        const float seen = item.graphic->color.a;
        if (seen < 0.3f || (!item.graphic->raycast_target && seen < 0.99f) || !item.rect.contains(p)) continue;
        if (related(o, other)) continue;
        if (const auto* t = dynamic_cast<const engine::Text*>(item.graphic)) {
          if (t->text.empty()) continue;
        }
        return &other;
      }
    }
    return nullptr;
  }
  // One holds the other (a button and its caption, a pill and its text).
  static bool related(const engine::GameObject& a, const engine::GameObject& b) {
    for (const engine::Transform* t = &a.transform(); t; t = t->parent()) {
      if (&t->game_object() == &b) return true;
    }
    for (const engine::Transform* t = &b.transform(); t; t = t->parent()) {
      if (&t->game_object() == &a) return true;
    }
    return false;
  }

  engine::Engine& game_;
  float ratio_ = 1.0f;
  glm::ivec2 screen_{0};
  glm::vec4 safe_{0.0f};
  std::vector<engine::UiDrawItem> draw_;
  const engine::Camera* camera_ = nullptr;
  int modal_at_ = -1;
  std::map<const engine::GameObject*, glm::vec2> last_;
  std::map<const engine::GameObject*, glm::vec3> last_world_;
};

}  // namespace testing_support
