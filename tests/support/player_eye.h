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
// - not covered by a screen element drawn over it, nor (3D text) by another
//   object's mesh standing between it and the camera over a real part of its
//   glyphs.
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
#include <limits>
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
  // 3D text with at least this share of the points across its glyphs behind
  // another mesh, for this many looks in a row (a stamp coming down on it,
  // not a bundle flying past), is covered.
  static constexpr float kCoveredShare = 0.12f;
  static constexpr int kCoveredLooks = 10;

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
    meshes_found_ = false;
    modal_at_ = -1;
    for (size_t i = 0; i < draw_.size(); ++i) {
      const auto* mark = draw_[i].graphic->game_object().get<PlayerEyeMark>();
      if (mark && mark->modal) modal_at_ = static_cast<int>(i);
    }
    std::map<const engine::GameObject*, glm::vec2> seen;
    std::map<const engine::GameObject*, glm::vec3> placed;
    std::map<const engine::GameObject*, int> hidden_looks;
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
      } else if (const auto* text = o->get<engine::TextMesh>()) {
        if (const Hidden h = hidden(*o, *text, l->min, l->max); h.by) {
          const auto was = hidden_looks_.find(o);
          const int looks = hidden_looks[o] = (was == hidden_looks_.end() ? 0 : was->second) + 1;
          if (looks >= kCoveredLooks) {
            out.push_back(describe(*o) + ": covered by " + describe(*h.by) + " in the scene (" +
                          px(std::round(h.share * 100.0f)) + " % of its glyphs)");
          }
        }
      }
    }
    last_ = std::move(seen);
    last_world_ = std::move(placed);
    hidden_looks_ = std::move(hidden_looks);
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

  // A drawn mesh that may stand in front of 3D text: where it lies, its
  // inverse to meet rays in its own unit shape, and its rect on the screen.
  struct SceneMesh {
    const engine::GameObject* object = nullptr;
    engine::Mesh mesh = engine::Mesh::Box;
    glm::mat4 model{1.0f};
    mutable std::optional<glm::mat4> inverse;  // worked out when a ray first meets its rect
    glm::vec2 min{0.0f}, max{0.0f};  // device px
    bool in_hand = false;  // part of what the finger holds now
    const engine::GameObject* root = nullptr;
  };
  // Each primitive's extent in its own axes (see engine::Mesh).
  static glm::vec3 unit_half(engine::Mesh mesh) {
    switch (mesh) {
      case engine::Mesh::Cylinder:
      case engine::Mesh::Capsule: return {0.5f, 1.0f, 0.5f};
      case engine::Mesh::Plane: return {5.0f, 0.0f, 5.0f};
      case engine::Mesh::Quad: return {0.5f, 0.5f, 0.0f};
      default: return glm::vec3(0.5f);
    }
  }
  // The meshes drawn now that hide what is behind them: not a see-through
  // ghost that takes no tap (a hint's finger), which lies over what it
  // points at without hiding it.
  void find_meshes() {
    meshes_.clear();
    meshes_found_ = true;
    if (!camera_) return;
    // The camera's fit is worked out once a look, not once a point.
    const glm::mat4 view_projection = camera_->view_projection(screen_);
    eye_ = camera_->eye(screen_);
    const glm::vec3 forward = camera_->transform().forward();
    const float aspect = static_cast<float>(screen_.x) / static_cast<float>(std::max(screen_.y, 1));
    const float focal = static_cast<float>(screen_.y) * 0.5f / std::tan(glm::radians(camera_->vertical_fov(aspect)) * 0.5f);
    const auto project = [&](const glm::vec3& world) {
      const glm::vec4 clip = view_projection * glm::vec4(world, 1.0f);
      const float along = glm::dot(world - eye_, forward);
      if (clip.w == 0.0f) return glm::vec3(0.0f, 0.0f, along);
      const glm::vec2 ndc = glm::vec2(clip) / clip.w;
      return glm::vec3((ndc.x * 0.5f + 0.5f) * static_cast<float>(screen_.x),
                       (0.5f - ndc.y * 0.5f) * static_cast<float>(screen_.y), along);
    };
    for (engine::MeshRenderer* r : game_.find_all<engine::MeshRenderer>()) {
      if (!r->material || !r->is_active_and_enabled()) continue;
      if (r->material->transparent()) {
        const auto* collider = r->game_object().get<engine::Collider>();
        if (!collider || !collider->enabled()) continue;
      }
      SceneMesh m;
      for (const engine::Transform* t = &r->transform(); t; t = t->parent()) m.root = &t->game_object();
      m.object = &r->game_object();
      m.mesh = r->mesh;
      m.model = r->transform().local_to_world();
      if (std::abs(glm::determinant(glm::mat3(m.model))) < 1e-9f) continue;  // shrunk to nothing
      // Its rect on the screen: round the sphere that holds its shape.
      const glm::vec3 h = unit_half(m.mesh);
      const float radius = glm::length(glm::vec3(glm::length(glm::vec3(m.model[0])) * h.x,
                                                 glm::length(glm::vec3(m.model[1])) * h.y,
                                                 glm::length(glm::vec3(m.model[2])) * h.z));
      const glm::vec3 s = project(glm::vec3(m.model[3]));
      const float reach = radius * focal / std::max(s.z - radius, 1e-3f);
      m.min = glm::vec2(s) - reach;
      m.max = glm::vec2(s) + reach;
      if (s.z - radius <= camera_->near_clip) {  // reaches behind the camera: anywhere on the screen
        m.min = glm::vec2(std::numeric_limits<float>::lowest());
        m.max = glm::vec2(std::numeric_limits<float>::max());
      }
      meshes_.push_back(m);
    }
    // What the finger holds down (a note carried over its tray, the vacuum
    // over a plate) hides nothing: the player moves it away at will. It is
    // the thing the finger's ray meets first, with all it belongs to.
    if (!game_.pointer().held()) return;
    const engine::Ray ray = camera_->screen_point_to_ray(game_.pointer().position(), screen_);
    std::vector<const SceneMesh*> all;
    for (const SceneMesh& m : meshes_) all.push_back(&m);
    const SceneMesh* held = first_met(all, ray.origin, ray.direction, std::numeric_limits<float>::max());
    if (!held) return;
    const engine::GameObject* root = held->root;
    for (SceneMesh& m : meshes_) m.in_hand = m.root == root;
  }

  // Where a ray from `o` along `d` (both in the mesh's own axes; d not unit)
  // first enters the mesh's unit shape, as a share of d; none when it misses
  // or starts inside.
  static std::optional<float> enters(engine::Mesh mesh, glm::vec3 o, glm::vec3 d) {
    constexpr float kNone = std::numeric_limits<float>::max();
    const auto slab = [&](glm::vec3 half) -> float {  // an axis-aligned box about the origin
      float near = 0.0f, far = kNone;
      for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-12f) {
          if (std::abs(o[a]) > half[a]) return kNone;
          continue;
        }
        float t0 = (-half[a] - o[a]) / d[a], t1 = (half[a] - o[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return kNone;
      }
      return near > 0.0f ? near : kNone;
    };
    const auto ball = [&](glm::vec3 centre, float r) -> float {
      const glm::vec3 oc = o - centre;
      const float a = glm::dot(d, d), b = glm::dot(oc, d), c = glm::dot(oc, oc) - r * r;
      const float disc = b * b - a * c;
      if (c <= 0.0f || disc < 0.0f) return kNone;
      const float t = (-b - std::sqrt(disc)) / a;
      return t > 0.0f ? t : kNone;
    };
    const auto tube = [&](float half_height) -> float {  // round side of radius 0.5, flat ends
      const float a = d.x * d.x + d.z * d.z, b = o.x * d.x + o.z * d.z, c = o.x * o.x + o.z * o.z - 0.25f;
      if (c <= 0.0f && std::abs(o.y) <= half_height) return kNone;  // inside
      float best = kNone;
      if (a > 1e-12f && b * b - a * c >= 0.0f) {
        const float t = (-b - std::sqrt(b * b - a * c)) / a;
        if (t > 0.0f && std::abs(o.y + t * d.y) <= half_height) best = t;
      }
      if (std::abs(d.y) > 1e-12f) {
        for (const float y : {-half_height, half_height}) {
          const float t = (y - o.y) / d.y;
          const glm::vec3 p = o + t * d;
          if (t > 0.0f && p.x * p.x + p.z * p.z <= 0.25f) best = std::min(best, t);
        }
      }
      return best;
    };
    float t = kNone;
    switch (mesh) {
      case engine::Mesh::Box: t = slab(glm::vec3(0.5f)); break;
      case engine::Mesh::Sphere: t = ball({0, 0, 0}, 0.5f); break;
      case engine::Mesh::Cylinder: t = tube(1.0f); break;
      case engine::Mesh::Capsule:
        t = std::min({tube(0.5f), ball({0, 0.5f, 0}, 0.5f), ball({0, -0.5f, 0}, 0.5f)});
        break;
      case engine::Mesh::Plane:
      case engine::Mesh::Quad: {  // flat: seen from either side
        const int across = mesh == engine::Mesh::Plane ? 1 : 2;
        if (std::abs(d[across]) < 1e-12f) break;
        const float at = -o[across] / d[across];
        const glm::vec3 p = o + at * d;
        const glm::vec3 h = unit_half(mesh);
        const int other = mesh == engine::Mesh::Plane ? 2 : 1;
        if (at > 0.0f && std::abs(p.x) <= h.x && std::abs(p[other]) <= h[other]) t = at;
        break;
      }
    }
    if (t == kNone) return std::nullopt;
    return t;
  }

  // The first of these meshes a ray from `from` along `along` enters before
  // `before` (a share of `along`).
  static const SceneMesh* first_met(const std::vector<const SceneMesh*>& meshes, glm::vec3 from, glm::vec3 along,
                                    float before) {
    const SceneMesh* first = nullptr;
    for (const SceneMesh* m : meshes) {
      if (!m->inverse) m->inverse = glm::inverse(m->model);
      const glm::vec3 o(*m->inverse * glm::vec4(from, 1.0f));
      const glm::vec3 d(*m->inverse * glm::vec4(along, 0.0f));
      if (const std::optional<float> at = enters(m->mesh, o, d); at && *at < before) {
        before = *at;
        first = m;
      }
    }
    return first;
  }

  // Part of a thing that asks to be dealt with first.
  static bool dealt_with_first(const engine::GameObject& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
      const auto* mark = t->game_object().get<PlayerEyeMark>();
      if (mark && mark->modal) return true;
    }
    return false;
  }

  struct Hidden {
    const engine::GameObject* by = nullptr;
    float share = 0.0f;
  };
  // How much of 3D text another mesh hides from the camera: rays from
  // the eye to points across its capital letters' band, each stopped by a
  // mesh met more than a hair before the text (what it lies on is behind it).
  // Text behind a thing that asks to be dealt with first (a paper held up to
  // be signed) is not in play while it is there.
  Hidden hidden(const engine::GameObject& o, const engine::TextMesh& t, glm::vec2 lo, glm::vec2 hi) {
    if (!meshes_found_) find_meshes();  // once a look, when some 3D text is looked at
    std::vector<const SceneMesh*> near;
    for (const SceneMesh& m : meshes_) {
      if (m.object == &o || m.in_hand || m.max.x < lo.x || m.min.x > hi.x || m.max.y < lo.y || m.min.y > hi.y) continue;
      near.push_back(&m);
    }
    if (near.empty()) return {};
    const glm::mat4 model = o.transform().local_to_world();
    const float w = text_width(t.text, t.character_size, t.bold);
    const float x0 = t.anchor == engine::TextMesh::Anchor::Left    ? 0.0f
                     : t.anchor == engine::TextMesh::Anchor::Right ? -w
                                                                   : -w * 0.5f;
    const float cap = t.character_size * scenes::kit::kCapHeightPerLine;
    const glm::vec3 eye = eye_;
    const glm::vec3 hair = glm::vec3(model * glm::vec4(0, t.character_size * 0.08f, 0, 0));
    const float margin = glm::length(hair) + 0.002f;
    // The eye and the text's plane in each mesh's own axes, so that a point
    // of the text is a sum there too.
    struct Local {
      const SceneMesh* mesh;
      glm::vec3 eye, origin, x, y;
    };
    std::vector<Local> locals;
    for (const SceneMesh* m : near) {
      if (!m->inverse) m->inverse = glm::inverse(m->model);
      const glm::mat4 text = *m->inverse * model;
      locals.push_back({m, glm::vec3(*m->inverse * glm::vec4(eye, 1.0f)), glm::vec3(text[3]), glm::vec3(text[0]),
                        glm::vec3(text[1])});
    }
    constexpr int kColumns = 12, kRows = 3;
    std::map<const SceneMesh*, int> stopped;
    int total = 0;
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const float x = x0 + w * (static_cast<float>(column) + 0.5f) / kColumns;
        const float y = cap * (static_cast<float>(row) - 1.0f) * 0.3f;
        const glm::vec3 p(model * glm::vec4(x, y, 0.0f, 1.0f));
        float before = 1.0f - margin / std::max(glm::distance(p, eye), 1e-6f);
        const SceneMesh* first = nullptr;
        for (const Local& l : locals) {
          if (const std::optional<float> at = enters(l.mesh->mesh, l.eye, l.origin + x * l.x + y * l.y - l.eye);
              at && *at < before) {
            before = *at;
            first = l.mesh;
          }
        }
        ++total;
        if (first) ++stopped[first];
      }
    }
    // All that is hidden counts; the mesh hiding the most is named.
    const SceneMesh* by = nullptr;
    int count = 0, all = 0;
    for (const auto& [mesh, n] : stopped) {
      all += n;
      if (n > count) by = mesh, count = n;
    }
    if (!by || dealt_with_first(*by->object)) return {};
    Hidden most{by->object, 0.0f};
    most.share = static_cast<float>(all) / static_cast<float>(total);
    if (most.share < kCoveredShare) return {};
    return most;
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
  std::vector<SceneMesh> meshes_;
  glm::vec3 eye_{0.0f};  // where the camera stands this look
  bool meshes_found_ = false;
  std::map<const engine::GameObject*, int> hidden_looks_;  // 3D text: looks in a row it was covered
};

}  // namespace testing_support
