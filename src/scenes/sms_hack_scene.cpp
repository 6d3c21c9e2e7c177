#include "scenes/sms_hack_scene.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "levels/security/pattern_view.h"
#include "levels/security/sms_hack.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/render/sprite.h"
#include "scenes/hint.h"
#include "scenes/kit.h"

namespace scenes {

using namespace kit;
using engine::GameObject;

namespace {

constexpr int kGrid = 3;               // a 3 x 3 unlock grid
constexpr float kDotSpacing = 170.0f;  // canvas units between dot centres
constexpr float kDotSize = 128.0f;  // a fingertip on a phone held sideways
constexpr float kIconSize = 40.0f;
constexpr int kBeads = 256;            // a line through every dot and on to the finger

constexpr glm::vec4 kDotIdle = hex("#e9f1ff");
const glm::vec4 kConnected = palette::go;  // "#25cc35"

std::string sprite(engine::Engine& e, const std::string& path, engine::Image8 (*paint)()) {
  engine::Sprites& sprites = engine::Sprites::of(e);
  if (!sprites.contains(path)) sprites.add(path, paint());
  return path;
}

// The phone fills a sideways screen's height, where the message card's lines
// on it would be too small to read: there, when the room beside the phone
// holds it, the card stands beside the phone, all of it larger by kGrow;
// elsewhere it lies on the phone's screen as built.
class SideCard : public engine::Component {
 public:
  static constexpr float kGrow = 1.3f;
  static constexpr float kPhoneHalfWidth = 310.0f;  // canvas units, the phone's body
  static constexpr float kGap = 40.0f;              // between the phone and the card
  static constexpr float kMargin = 24.0f;           // between the card and the screen's edge

 protected:
  void start() override { apply(); }
  void update() override { apply(); }

 private:
  struct Built {
    engine::RectTransform* rect;
    glm::vec2 position, size;
    engine::Text* text;
    float font;
  };

  void apply() {
    if (built_.empty()) {
      for (engine::RectTransform* r : game_object().get_all_in_children<engine::RectTransform>()) {
        engine::Text* t = r->game_object().get<engine::Text>();
        built_.push_back({r, r->anchored_position, r->size_delta, t, t ? t->font_size : 0.0f});
      }
    }
    const engine::Canvas* canvas = game_object().get_in_parent<engine::Canvas>();
    if (!canvas || built_.empty()) return;
    const engine::Rect area = canvas->area();
    const float card = built_.front().size.x * kGrow;
    const float room = canvas->size().x * 0.5f - area.min.x - kPhoneHalfWidth;
    const bool beside = room >= kGap + card + kMargin;
    for (size_t i = 0; i < built_.size(); ++i) {
      const Built& b = built_[i];
      const float k = beside ? kGrow : 1.0f;
      // The card itself, anchored at the top middle of the phone's screen, goes left of the phone.
      b.rect->anchored_position = i == 0 && beside ? glm::vec2(-(kPhoneHalfWidth + kGap + card * 0.5f), b.position.y + 220.0f)
                                                   : b.position * k;
      b.rect->size_delta = b.size * k;
      if (b.text) b.text->font_size = b.font * k;
    }
  }

  std::vector<Built> built_;
};

// A text on the phone's screen, grown (with its box) where the phone canvas
// is scaled so small that its capitals would stand under `cap_css` CSS px:
// sideways, where the phone fills the screen's height. As built elsewhere.
class LeastCap : public engine::Component {
 public:
  float cap_css = kHintCapCss;

 protected:
  void start() override { apply(); }
  void update() override { apply(); }

 private:
  void apply() {
    auto* text = game_object().get<engine::Text>();
    auto* rect = game_object().get<engine::RectTransform>();
    const engine::Canvas* canvas = game_object().get_in_parent<engine::Canvas>();
    if (!text || !rect || !canvas) return;
    if (!font_) {
      font_ = text->font_size;
      size_ = rect->size_delta;
    }
    const float css_per_unit = canvas->scale_factor() / std::max(engine().screen_traits().pixel_ratio, 0.01f);
    const float cap = *font_ * kCapHeightPerLine * css_per_unit;
    const float k = cap > 0.0f ? std::max(1.0f, cap_css / cap) : 1.0f;
    text->font_size = *font_ * k;
    rect->size_delta = size_ * k;
  }

  std::optional<float> font_;
  glm::vec2 size_{0.0f};
};

engine::Image8 wallpaper() {
  engine::Image8 art(64, 128);
  engine::vertical_gradient(art, hex("#2b3f8f"), hex("#0f1a3d"));
  return art;
}

engine::Image8 backdrop() {
  engine::Image8 art(128, 64);
  engine::horizontal_gradient(art, hex("#163a3f"), hex("#0d1b2a"));
  return art;
}

// A dot: a ring, so the icon in its middle shows.
engine::Image8 ring() {
  engine::Image8 art(128, 128);
  engine::stroke_circle(art, {64, 64}, 54, 12, glm::vec4(1.0f));
  engine::fill_circle(art, {64, 64}, 48, glm::vec4(1.0f, 1.0f, 1.0f, 0.18f));
  return art;
}

engine::Image8 disc() { return engine::circle_image(64, glm::vec4(1.0f)); }

// Where dot i of the list sits: rows from the top, every other row right to
// left, so consecutive dots are always neighbours on the grid.
glm::vec2 dot_position(int i) {
  const int row = i / kGrid;
  const int col = row % 2 == 0 ? i % kGrid : kGrid - 1 - i % kGrid;
  return {(static_cast<float>(col) - 1.0f) * kDotSpacing, (static_cast<float>(row) - 1.0f) * kDotSpacing};
}

GameObject& phone(GameObject& canvas) {
  GameObject& body = ui_image(canvas, "Phone", {0.5f, 0.5f}, {0, 0}, {620, 1040}, hex("#111418"), 84);
  ui_image(body, "Edge", {0.5f, 0.5f}, {0, 0}, {600, 1020}, hex("#2a2f38"), 76);
  GameObject& screen = ui_image(body, "Screen", {0.5f, 0.5f}, {0, 0}, {560, 980}, glm::vec4(1.0f), 60);
  screen.get<engine::Image>()->sprite = sprite(canvas.engine(), "SmsHack/Wallpaper", wallpaper);
  ui_image(screen, "Notch", {0.5f, 0.0f}, {0, 34}, {170, 36}, hex("#111418"), 18);
  engine::Text& clock = ui_text(screen, "Clock", "09:41", {0.0f, 0.0f}, {90, 34}, {120, 40}, type::small, palette::paper);
  clock.bold = true;
  clock.game_object().add<LeastCap>();
  ui_image(screen, "HomeBar", {0.5f, 1.0f}, {0, -28}, {200, 10}, glm::vec4(1, 1, 1, 0.6f), 5);

  // The message that brought the player here, as a notification.
  GameObject& note = ui_image(screen, "Message", {0.5f, 0.0f}, {0, 160}, {520, 170}, hex("#f4f6fbee"), 32);
  ui_text(note, "From", "SMS  -  Unknown", {0.5f, 0.0f}, {0, 34}, {460, 40}, type::small, hex("#5a6478")).bold = true;
  ui_text(note, "Body", "Unlock his phone!", {0.5f, 0.5f}, {0, 2}, {470, 50}, type::label, palette::ink).bold = true;
  // As wide as the card allows: on two lines it would run into the line above.
  ui_text(note, "Hint", "Slide over the glowing dots", {0.5f, 1.0f}, {0, -34}, {500, 40}, type::small, hex("#3a4458"));
  for (const char* line : {"From", "Body", "Hint"}) must_read(note.transform().find_child(line)->game_object());
  note.add<SideCard>();
  return screen;
}

// The screen canvas, framed for the phone alone: as much of the screen as
// its shape allows, on a sideways or an upright phone alike.
GameObject& phone_canvas(engine::Engine& e) {
  GameObject& canvas = e.create("Canvas");
  canvas.layer = 5;
  canvas.add<engine::Canvas>();
  auto& scaler = canvas.add<engine::CanvasScaler>();
  scaler.reference_resolution = {680.0f, 1100.0f};
  scaler.mode = engine::CanvasScaler::Mode::Expand;
  return canvas;
}

}  // namespace

void build_sms_hack_scene(engine::Engine& e) {
  light(camera(e, {0, 1, -10}, {0, 0, 0}), looks::security).get<engine::Camera>()->clear_color = hex("#0d1b2a");
  GameObject& canvas = phone_canvas(e);
  GameObject& back = canvas.engine().create("Backdrop", &canvas);
  back.layer = 5;
  back.add<engine::RectTransform>().stretch();
  back.add<engine::Image>(glm::vec4(1.0f), sprite(e, "SmsHack/Backdrop", backdrop)).raycast_target = false;

  GameObject& screen = phone(canvas);
  engine::Text& lock = ui_text(screen, "lockLabel", PatternView::kLocked, {0.5f, 0.0f}, {0, 292}, {460, 60},
                               type::label, palette::paper);
  lock.bold = true;

  GameObject& manager_object = e.create("SmsHack_LevelManager");
  auto& manager = manager_object.add<SmsHack_LevelManager>();

  // Under the dots: faint marks where a grid dot can be, then the line.
  GameObject& grid = ui_image(screen, "PatternGrid", {0.5f, 0.5f}, {0, 80}, {560, 560}, glm::vec4(0.0f));
  grid.get<engine::Image>()->raycast_target = false;
  for (int i = 0; i < kGrid * kGrid; ++i) {
    GameObject& mark = ui_image(grid, "Slot", {0.5f, 0.5f}, dot_position(i), {18, 18}, glm::vec4(1, 1, 1, 0.25f), 9);
    mark.get<engine::Image>()->raycast_target = false;
  }
  GameObject& lines = canvas.engine().create("Lines", &grid);
  lines.layer = 5;
  lines.add<engine::RectTransform>().stretch();
  for (int i = 0; i < kBeads; ++i) {
    GameObject& bead = ui_image(lines, "Bead", {0.0f, 0.0f}, {0, 0}, {28, 28}, kConnected, 14);
    bead.get<engine::Image>()->raycast_target = false;
    bead.set_active(false);
  }

  // The dots, in the order that makes a run: each a ring (tag "Pattern")
  // with its icon as first child.
  const std::string ring_sprite = sprite(e, "SmsHack/Dot", ring);
  const std::string disc_sprite = sprite(e, "SmsHack/Icon", disc);
  for (int i = 0; i < kGrid * kGrid; ++i) {
    GameObject& dot = ui_image(grid, "Pattern[" + std::to_string(i) + "]", {0.5f, 0.5f}, dot_position(i),
                               {kDotSize, kDotSize}, kDotIdle);
    dot.tag = "Pattern";
    dot.get<engine::Image>()->sprite = ring_sprite;
    GameObject& icon = ui_image(dot, "Icon", {0.5f, 0.5f}, {0, 0}, {kIconSize, kIconSize}, kDotIdle);
    auto* icon_image = icon.get<engine::Image>();
    icon_image->sprite = disc_sprite;
    icon_image->raycast_target = false;  // the dot's own image is what the finger finds
    dot.add<PatternButton>();
    manager.Pattern.emplace_back(dot);
  }

  GameObject& connect_object = e.create("PatternConnect");
  auto& connect = connect_object.add<PatternConnect>();
  connect.GetLevelManager = manager;
  connect.connectedColor = kConnected;

  // Over everything on the phone: the ghost finger and, at the end, the unlocked screen.
  // Gold, so it reads apart from the white dots and the green line.
  GameObject& finger = ui_image(screen, "HintFinger", {0.0f, 0.0f}, {0, 0}, {104, 104},
                                glm::vec4(glm::vec3(palette::gold), 0.45f), 52);
  finger.get<engine::Image>()->raycast_target = false;
  GameObject& tip = ui_image(finger, "Tip", {0.5f, 0.5f}, {0, 0}, {46, 46}, glm::vec4(glm::vec3(palette::gold), 0.9f), 23);
  tip.get<engine::Image>()->raycast_target = false;
  // It slides over the first two kept dots until the first one is connected.
  engine::Ref<SmsHack_LevelManager> level(&manager);
  Hint& hint = kit::hint(e, "PatternHint", Hint::Motion::Glide, [level] {
    if (!level || !level->Connections.empty()) return HintStep{};
    const size_t first = static_cast<size_t>(std::max(level->randomDestroyStartCall, 0));
    if (first + 1 >= level->Pattern.size()) return HintStep{};
    GameObject* a = level->Pattern[first].get();
    GameObject* b = level->Pattern[first + 1].get();
    return a && b ? HintStep{a, std::nullopt, std::nullopt, b} : HintStep{};
  });
  hint.finger = finger;
  hint.period = 1.6f;

  // Opaque: the home bar under its lower edge must not show through the words.
  GameObject& unlocked = ui_image(screen, "Unlocked", {0.5f, 1.0f}, {0, -95}, {480, 150}, hex("#0f3d1f"), 36);
  unlocked.get<engine::Image>()->raycast_target = false;
  ui_text(unlocked, "Title", "PHONE UNLOCKED!", {0.5f, 0.0f}, {0, 48}, {460, 60}, type::label, palette::go).bold = true;
  ui_text(unlocked, "Body", "You are in.", {0.5f, 1.0f}, {0, -40}, {460, 60}, type::small, palette::paper);
  unlocked.set_active(false);

  GameObject& view_object = e.create("PatternView");
  auto& view = view_object.add<PatternView>();
  view.manager = manager;
  view.lines = lines;
  view.unlockedScreen = unlocked;
  view.slideHint = screen.transform().find_child("Message")->find_child("Hint")->game_object();
  view.lockLabel = &lock;

  // The heads-up money and day and the end of the level, on a canvas of the
  // kit's own layout over the phone's.
  GameObject& hud_canvas = screen_canvas(e, "HudCanvas", 1);
  wire_end_of_level(manager, hud_canvas, {0, 3.0f, -4.0f});
  hud_on_dark(hud_canvas);
  // What the player must read and touch, for the player's-eye check.
  must_touch_all(e, {"Pattern?*"});
}

}  // namespace scenes
