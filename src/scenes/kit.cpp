/*
 * Builds the shared pieces of a level's scene: camera, boxes and labels in the world, and the
 * canvas, heads-up row, buttons and panels on the screen. Builders create an object under its
 * parent, set its place and look, add its behaviour and hand back a reference or pointer to go on
 * with. The canvas comes first, since the screen pieces are placed as its children. A tap goes out
 * as an operation name bound to a target object, while level text comes in through a callback or
 * the text pointers in Hud. The buttons with captions share rounded_button, and both end panels
 * share end_card.
 */
#include "scenes/kit.h"

#include <algorithm>
#include <cmath>

#include "components/dismissable.h"
#include "components/full_screen_toggle.h"
#include "components/narrow_placement.h"
#include "components/player_eye_mark.h"
#include "components/store_notice.h"
#include "components/sound_controls.h"
#include "components/upright_layout.h"
#include "components/upright_pose.h"
#include "frame/game_layers.h"
#include "frame/resolution.h"
#include "frame/reward.h"
#include "frame/rewarding_level.h"
#include "platform/render/camera.h"
#include "platform/render/idle_motion.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_input.h"
#include "scenes/feedback.h"

namespace scenes::kit {

namespace {
// An unset callback reads as an empty string, so a counter can be built before its level has
// anything to say.
std::string source_or_empty(const engine::Callback<std::string()>& text) { return text ? text() : std::string(); }

// Decodes one sRGB channel (0 to 1) to linear light: a straight line near black, a power curve
// above. A middle grey of 0.5 comes out at about 0.214, which is why luminance cannot be summed
// from the raw channels.
float channel_luminance(float c) { return c <= 0.04045f ? c / 12.92f : engine::same_pow((c + 0.055f) / 1.055f, 2.4f); }
float luminance(glm::vec4 c) {
  // The weights add up to 1, so white has luminance 1 and black 0. Alpha is ignored: a translucent
  // colour is judged as if it were opaque.
  return 0.2126f * channel_luminance(c.r) + 0.7152f * channel_luminance(c.g) + 0.0722f * channel_luminance(c.b);
}
}  // namespace

// The order of the two colours does not matter, as the lighter goes on top. The result runs from 1
// for equal luminance to 21 for black and white (1.05 / 0.05); the added 0.05 also keeps black
// from dividing by zero.
float contrast_ratio(glm::vec4 a, glm::vec4 b) {
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Picks whichever of ink and paper stands out more by contrast_ratio; a tie goes to ink.
glm::vec4 text_on(glm::vec4 background) {
  return contrast_ratio(palette::ink, background) >= contrast_ratio(palette::paper, background) ? palette::ink
                                                                                                 : palette::paper;
}

// Keeps 28% of the colour and takes 72% from ink, then sets alpha to 1, so a translucent colour
// still gives an opaque label.
glm::vec4 label_shade(glm::vec4 color) { return glm::vec4(glm::vec3(glm::mix(color, palette::ink, 0.72f)), 1.0f); }

engine::GameObject& camera(engine::Engine& e, glm::vec3 position, glm::vec3 euler, float fov) {
  engine::GameObject& o = e.create("Main Camera");
  o.tag = "MainCamera";
  o.transform().local_position = position;
  o.transform().set_local_euler(euler);
  auto& cam = o.add<engine::Camera>();
  cam.field_of_view = fov;
  cam.design_aspect = 16.0f / 9.0f;  // framed for landscape; an upright phone sees it all, smaller
  cam.clear_color = palette::sky;
  return o;
}

// The lighting sits on the camera's own object, which is returned so that the call can be chained.
engine::GameObject& light(engine::GameObject& camera, const engine::LightLook& look) {
  camera.add<engine::Lighting>().look = look;
  return camera;
}

// The axis is the one the object is flattened along, in the object's own terms: the keypad passes
// z, the way its caps sink.
engine::GameObject& squash_on_press(engine::GameObject& object, glm::vec3 axis) {
  auto& squash = object.add<engine::IdleMotion>();
  squash.kind = engine::IdleMotion::Kind::Squash;
  squash.squash_axis = axis;
  return object;
}

// The two corners may come in any order, since they are sorted per axis. A camera object without a
// Camera is left as it is.
void frame_play_area(engine::GameObject& camera, glm::vec3 min, glm::vec3 max) {
  auto* cam = camera.get<engine::Camera>();
  if (!cam) return;
  // The bands are given in canvas units and turned into CSS pixels with the same factor
  // screen_canvas gives its scaler; with two different factors the camera would keep clear of
  // bands of the wrong height.
  cam->play_area = engine::Camera::PlayArea{glm::min(min, max), glm::max(min, max), kHudBands * kCssPxPerUnit,
                                            kTallHudBands * kCssPxPerUnit};
}

// The Camera is looked up once, here, so it has to be on the view before this call.
UprightLayout& upright_layout(engine::GameObject& view) {
  auto& layout = view.add<UprightLayout>();
  layout.camera = view.get<engine::Camera>();
  layout.margins = kTallHudBands * kCssPxPerUnit;
  return layout;
}

// An existing mark is kept, so an object already marked for touch stays so. With must_touch
// overriding, touch wins over read in whichever order the two are called.
engine::GameObject& must_read(engine::GameObject& object) {
  if (!object.get<PlayerEyeMark>()) object.add<PlayerEyeMark>(PlayerEyeMark::Kind::Read);
  return object;
}

engine::GameObject& must_touch(engine::GameObject& object) {
  if (auto* mark = object.get<PlayerEyeMark>()) mark->kind = PlayerEyeMark::Kind::Touch;
  else object.add<PlayerEyeMark>(PlayerEyeMark::Kind::Touch);
  return object;
}

std::shared_ptr<engine::AnimationClip> clip(const char* name, float length, bool loop) {
  return std::make_shared<engine::AnimationClip>(name, length, loop);
}

// A clip with a length but no keys: a state playing it takes up time and moves nothing.
std::shared_ptr<engine::AnimationClip> still(const char* name, float length) { return clip(name, length); }

// The size is the object's own scale, so children inherit it. A child that should keep its
// proportions has to divide it out, as the keypad's captions do with 1 / size.
engine::GameObject& primitive(engine::Engine& e, std::string name, engine::Mesh mesh, glm::vec3 position,
                              glm::vec3 scale, glm::vec4 color, engine::GameObject* parent) {
  engine::GameObject& o = e.create(std::move(name), parent);
  o.transform().local_position = position;
  o.transform().local_scale = scale;
  o.add<engine::MeshRenderer>(mesh, engine::Material::lit(color));
  return o;
}

// Lays copies of the table top around it, edge to edge. Both ranges include their ends: columns -1
// to 1 with rows 0 to 1 make six places, less the top's own, so five copies. The top's local
// position is reused under `table`, so the top has to be a direct child of it for the copies to
// line up.
void upright_table_runs(engine::Engine& e, engine::GameObject& table, const engine::GameObject& top, glm::vec4 color,
                        glm::ivec2 columns, glm::ivec2 rows) {
  const glm::vec3 centre = top.transform().local_position, size = top.transform().local_scale;
  for (int row = rows.x; row <= rows.y; ++row) {
    for (int column = columns.x; column <= columns.y; ++column) {
      // Place 0, 0 is the real top; a copy there would lie in exactly the same space.
      if (row == 0 && column == 0) continue;
      const glm::vec3 at = centre + glm::vec3(size.x * static_cast<float>(column), 0.0f, size.z * static_cast<float>(row));
      engine::GameObject& run = primitive(e, "TopRun", engine::Mesh::Box, at, size, color, &table);
      run.get<engine::MeshRenderer>()->cast_shadows = false;
      run.add<UprightPose>().only_upright = true;
    }
  }
}

// The rectangle in x and z over a box's top, drawn in by the margin on each side, in the space of
// the top's parent. A top 4 wide at x = 0 with margin 0.5 gives -1.5 to 1.5. The margin has to
// stay under half the shorter side, or the corners cross.
CarryArea area_over(const engine::GameObject& top, float margin) {
  const glm::vec3 at = top.transform().local_position, half = top.transform().local_scale * 0.5f;
  return {{at.x - half.x + margin, at.z - half.z + margin}, {at.x + half.x - margin, at.z + half.z - margin}};
}

engine::GameObject& label3d(engine::Engine& e, std::string name, std::string text, glm::vec3 position,
                            glm::vec3 euler, float height, glm::vec4 color, engine::GameObject* parent) {
  engine::GameObject& o = e.create(std::move(name), parent);
  o.transform().local_position = position;
  o.transform().set_local_euler(euler);
  auto& t = o.add<engine::TextMesh>(std::move(text), height, color);
  t.bold = true;
  return o;
}

engine::GameObject& label3d(engine::Engine& e, std::string name, std::string text, glm::vec3 position, float height,
                            glm::vec4 color, engine::GameObject* parent) {
  return label3d(e, std::move(name), std::move(text), position, {0, 0, 0}, height, color, parent);
}

// Matches the whole name, not a part of it: `*` takes a run of characters, possibly empty, and `?`
// exactly one. For "*Key" against "KeyKey" the star first takes nothing, the glob runs out after
// three characters, and the star then grows to "Key" so that the rest matches.
bool glob_matches(std::string_view glob, std::string_view name) {
  size_t g = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (g < glob.size() && (glob[g] == '?' || glob[g] == name[n])) {
      ++g;
      ++n;
    } else if (g < glob.size() && glob[g] == '*') {
      // Remembers the star and where its run began, to come back to on a mismatch. Only the latest
      // star is kept, as widening an earlier one could not match anything more.
      star = g++;
      resume = n;
    } else if (star != std::string_view::npos) {
      g = star + 1;  // the last star takes one more character
      n = ++resume;
    } else {
      return false;
    }
  }
  while (g < glob.size() && glob[g] == '*') ++g;
  // Stars left over match nothing and are skipped above; anything else left means the name was too
  // short, as "Key?" is for "Key".
  return g == glob.size();
}

namespace {
// Works on the objects that exist at the call, so it belongs after the scene is built; objects
// created later stay unmarked. The first glob that matches settles an object, so overlapping globs
// do no extra work.
void mark_all(engine::Engine& e, std::initializer_list<const char*> globs, engine::GameObject& (*mark)(engine::GameObject&)) {
  for (engine::GameObject* o : e.objects()) {
    for (const char* glob : globs) {
      if (glob_matches(glob, o->name)) {
        mark(*o);
        break;
      }
    }
  }
}
}  // namespace

void must_read_all(engine::Engine& e, std::initializer_list<const char*> globs) { mark_all(e, globs, must_read); }
void must_touch_all(engine::Engine& e, std::initializer_list<const char*> globs) { mark_all(e, globs, must_touch); }

// The root for the screen pieces below: their positions and sizes are in this canvas's units.
engine::GameObject& screen_canvas(engine::Engine& e, std::string name, int sort_order) {
  answer_view(e);  // every scene that shows anything shows its answers
  engine::GameObject& o = e.create(std::move(name));
  o.layer = game_layers::UI;
  o.add<engine::Canvas>().sort_order = sort_order;
  o.get<engine::Canvas>()->inside_safe_area = true;
  auto& scaler = o.add<engine::CanvasScaler>();
  scaler.reference_resolution = {1920.0f, 1080.0f};
  scaler.mode = engine::CanvasScaler::Mode::ConstantPhysicalSize;
  scaler.css_px_per_unit = kCssPxPerUnit;
  scaler.min_canvas = kMinCanvas;
  o.add<Resolution>();
  return o;
}

// Anchor {0, 0} is the parent's upper left corner and y grows downwards; the position goes from
// the anchor to the image's centre. So the money pill, 320 wide at x = 184, starts 24 from the
// left edge. A radius of half the height gives round ends.
engine::GameObject& ui_image(engine::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size, glm::vec4 color, float corner_radius) {
  engine::GameObject& o = parent.engine().create(std::move(name), &parent);
  o.layer = game_layers::UI;
  o.add<engine::RectTransform>().place(anchor, position, size);
  auto& image = o.add<engine::Image>(color);
  image.corner_radius = corner_radius;
  return o;
}

// Returns the Text rather than its object, since callers go on to set it bold or keep it for later
// writing; the object is reached through game_object().
engine::Text& ui_text(engine::GameObject& parent, std::string name, std::string text, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size, float font_size, glm::vec4 color) {
  engine::GameObject& o = parent.engine().create(std::move(name), &parent);
  o.layer = game_layers::UI;
  o.add<engine::RectTransform>().place(anchor, position, size);
  return o.add<engine::Text>(std::move(text), font_size, color);
}

namespace {
// Brightens its button while the mouse is over it and a click would press
// it. A finger never hovers, so on touch nothing changes.
class HoverGlow : public engine::Component {
 public:
  static constexpr float kBrighten = 0.18f;

 protected:
  void update() override {
    auto* image = game_object().get<engine::Image>();
    const auto* button = game_object().get<engine::Button>();
    if (!image || !button) return;
    const engine::Pointer& pointer = engine().pointer();
    // Asking which button lies at the pointer, rather than testing this one's rectangle, keeps a
    // button dark while another covers it.
    const bool over =
        pointer.hovering() && button->interactable && engine::button_at(engine(), pointer.position()) == button;
    // Written each frame, so the glow goes out by itself when the mouse leaves or the button stops
    // being interactable.
    image->brighten = over ? kBrighten : 0.0f;
  }
};

// A control's tap, played after its operation: so the mute control's tap is
// heard only when it turns sound on, and a press the operation answers is
// heard by its answer alone.
void tap_cue(engine::GameObject& o) { o.add<CueSound>().unless_answered = true; }

// A rounded button with its caption, calling `operation` on `target`, then
// playing the tap.
engine::GameObject& rounded_button(engine::GameObject& parent, engine::GameObject* target, const std::string& operation,
                                   std::string caption, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                                   glm::vec4 color, float font_size) {
  // The object takes the operation as its name, and hud_on_dark finds "ToggleSound" by it:
  // renaming the operation renames the object too.
  engine::GameObject& o = ui_image(parent, operation, anchor, position, size, color, size.y * 0.5f);
  tap_cue(o);
  o.add<HoverGlow>();
  // With no target the button calls the operation on itself. The operation is bound before the
  // cue, because the cue has to know whether the press was answered.
  o.add<engine::Button>().bind_click(target ? *target : o, operation).bind_click(o, "PlayCue");
  engine::Text& label = ui_text(o, "Label", std::move(caption), {0.5f, 0.5f}, {0, 0}, size, font_size, text_on(color));
  label.bold = true;
  must_touch(o);
  must_read(label.game_object());
  return o;
}

}  // namespace

engine::GameObject& ui_button(engine::GameObject& parent, engine::GameObject& target, const std::string& operation,
                              std::string caption, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                              glm::vec4 color) {
  return rounded_button(parent, &target, operation, std::move(caption), anchor, position, size, color, type::heading);
}

// Returns the same object so that it can wrap a ui_button call; an object without a Button passes
// through unchanged.
engine::GameObject& confirm_key(engine::GameObject& button) {
  if (auto* b = button.get<engine::Button>()) b->confirm_key = true;
  return button;
}

namespace {
// A label whose text comes from the level each frame.
class LiveText : public engine::Component {
 public:
  engine::Callback<std::string()> source;

 protected:
  void update() override {
    auto* text = game_object().get<engine::Text>();
    if (!text || !source) return;
    std::string now = source();
    // Assigns only when the words differ, so an unchanged counter leaves its Text untouched.
    if (now != text->text) text->text = std::move(now);
  }
};
}  // namespace

engine::Text& counter_pill(engine::GameObject& canvas, std::string name, engine::Callback<std::string()> text) {
  // In the heads-up row between money and day; on a narrow screen, the
  // second row's left, beside the mute control.
  engine::GameObject& pill = ui_image(canvas, name + "Pill", {0.5f, 0}, {0, 70}, {420, 96}, palette::pill, 48);
  auto& fit = pill.add<NarrowPlacement>();
  // The 440 is the pill's own 420 and 20 to spare.
  fit.narrow_below = kHudOneRowWidth + 440.0f;  // room for it between the two ends
  // Left edge at 234 - 210 = 24, in line with the money pill; top at 178 - 48 = 130, which is 12
  // below the first row's end at 118.
  fit.narrow = NarrowPlacement::Place{{0, 0}, {234, 178}, {420, 96}};
  // The source is asked once now, so the label starts with its real text. This has to come before
  // the callback is moved into LiveText below.
  engine::Text& label = ui_text(pill, std::move(name), source_or_empty(text), {0.5f, 0.5f}, {0, 0}, {400, 80}, type::label,
                                palette::paper);
  label.bold = true;
  must_read(label.game_object());
  label.game_object().add<LiveText>().source = std::move(text);
  return label;
}

// The returned pointers refer to texts living under the canvas, so they are good only as long as
// those objects are.
Hud hud(engine::GameObject& canvas) {
  Hud h;
  // One row across the top: money and the full-screen control on the left,
  // the mute control and the day on the right; on a narrow canvas the mute
  // control goes under the day.
  engine::GameObject& money_pill = ui_image(canvas, "MoneyPill", {0, 0}, {184, 70}, {320, 96}, palette::pill, 48);
  ui_image(money_pill, "Coin", {0, 0.5f}, {52, 0}, {60, 60}, palette::gold, 30);
  ui_text(money_pill, "Dollar", "$", {0, 0.5f}, {52, 0}, {60, 60}, type::label, palette::ink).bold = true;
  // The text's box runs from 90 to 310 inside the 320 wide pill, clear of the coin, which ends at
  // 82. The "0" stands until the level writes the real sum.
  h.money = &ui_text(money_pill, "moneyUI", "0", {0.5f, 0.5f}, {40, 0}, {220, 80}, type::heading, palette::paper);
  h.money->bold = true;
  must_read(h.money->game_object());
  engine::GameObject& day_pill = ui_image(canvas, "DayPill", {1, 0}, {-164, 70}, {280, 96}, palette::pill, 48);
  h.day = &ui_text(day_pill, "dayUI", "DAY 1", {0.5f, 0.5f}, {0, 0}, {260, 80}, type::heading, palette::gold);
  h.day->bold = true;
  must_read(h.day->game_object());
  sound_toggle(canvas);
  full_screen_toggle(canvas);
  store_notice(canvas);
  return h;
}

// Call it after hud(), as it recolours children found by name; a name that is absent is skipped.
// Only the backgrounds change: the mute control's caption keeps the colour chosen for the ordinary
// pill.
void hud_on_dark(engine::GameObject& canvas) {
  for (const char* name : {"MoneyPill", "DayPill", "ToggleSound", "ToggleFullScreen"}) {
    engine::Transform* pill = canvas.transform().find_child(name);
    if (auto* image = pill ? pill->game_object().get<engine::Image>() : nullptr) image->color = palette::pill_on_dark;
  }
}

// The band's top is at 290 - 42 = 248, and the second row ends at 178 + 48 = 226, so the two stay
// 22 apart.
engine::GameObject& store_notice(engine::GameObject& canvas) {
  // Under both heads-up rows of a narrow screen.
  engine::GameObject& band = ui_image(canvas, "StoreNotice", {0.5f, 0}, {0, 290}, {1100, 84}, palette::pill, 42);
  band.get<engine::Image>()->raycast_target = false;  // taps go on to the game below
  ui_text(band, "StoreNoticeText", "", {0.5f, 0.5f}, {0, 0}, {1060, 72}, type::label, palette::paper).bold = true;
  band.add<StoreNotice>();
  return band;
}

engine::GameObject& sound_toggle(engine::GameObject& canvas) {
  // The button calls its own SoundToggle; as wide as the day pill above it,
  // so it is as easy to hit.
  engine::GameObject& o = rounded_button(canvas, nullptr, "ToggleSound", SoundToggle::kOnCaption, {1, 0}, {-478, 70},
                                         {300, 96}, palette::pill, type::label);
  // The caption is found among the children, so this has to follow rounded_button, which makes the
  // label.
  o.add<SoundToggle>().caption = o.get_in_children<engine::Text>();
  auto& fit = o.add<NarrowPlacement>();
  fit.narrow_below = kHudOneRowWidth;
  // Right edge 24 from the canvas's, like the day pill, and level with the counter pill's narrow
  // place at the other end.
  fit.narrow = NarrowPlacement::Place{{1, 0}, {-174, 178}, {300, 96}};
  return o;
}

namespace {
// The four corner marks of the full-screen control, each an L of two bars:
// elbows out at the corners (go full screen) or in near the middle (leave).
engine::GameObject& corner_marks(engine::GameObject& button, std::string name, bool inward) {
  engine::GameObject& marks = button.engine().create(std::move(name), &button);
  marks.layer = game_layers::UI;
  // Fills the button, so the bars' middle anchors all mean the button's centre.
  marks.add<engine::RectTransform>().stretch();
  constexpr float kArm = 20.0f, kBar = 7.0f;
  const float elbow = inward ? 7.0f : 24.0f;
  // Shifts each bar by half the difference of its length and thickness, so both bars of an L end
  // flush at the elbow. For the outward mark at the lower right the elbow is at 24 and the shift
  // -6.5: the flat bar spans 7.5 to 27.5 and the upright one 20.5 to 27.5, sharing that outer
  // corner.
  const float along = (kArm - kBar) * 0.5f * (inward ? 1.0f : -1.0f);  // arms reach out, or back in
  for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
    const glm::vec2 at = corner * elbow;
    ui_image(marks, "Across", {0.5f, 0.5f}, {at.x + corner.x * along, at.y}, {kArm, kBar}, palette::paper, 2);
    ui_image(marks, "Down", {0.5f, 0.5f}, {at.x, at.y + corner.y * along}, {kBar, kArm}, palette::paper, 2);
  }
  return marks;
}
}  // namespace

engine::GameObject& full_screen_toggle(engine::GameObject& canvas) {
  // Round, beside the money pill in the heads-up band, where no level puts
  // anything of its own.
  engine::GameObject& o = ui_image(canvas, "ToggleFullScreen", {0, 0}, {404, 70}, {96, 96}, palette::pill, 48);
  must_touch(o);
  tap_cue(o);
  o.add<HoverGlow>();
  o.add<engine::Button>().bind_click(o, "ToggleFullScreen").bind_click(o, "PlayCue");
  auto& toggle = o.add<FullScreenToggle>();
  // Both sets are built in the same place on the button; the toggle gets hold of each so that it
  // can tell them apart.
  toggle.enter_marks = corner_marks(o, "EnterFullScreen", false);
  toggle.leave_marks = corner_marks(o, "LeaveFullScreen", true);
  return o;
}

engine::GameObject& start_control(engine::GameObject& canvas, engine::GameObject& manager, const std::string& operation,
                                  std::string caption, std::string hint) {
  // As wide as the hint needs on a wide screen; on a narrow one the width of
  // the screen, the hint in two lines.
  engine::GameObject& card = ui_image(canvas, "StartCard", {0.5f, 1.0f}, {0, -170}, {1200, 300}, palette::pill, 40);
  card.add<Dismissable>();
  card.add<PlayerEyeMark>().modal = true;
  auto& fit = card.add<NarrowPlacement>();
  fit.side_margin = 24.0f;
  // The card's 1200 and a 24 margin on each side: below this the wide card no longer fits.
  fit.narrow_below = 1248.0f;
  fit.narrow = NarrowPlacement::Place{{0.5f, 1.0f}, {0, -194}, {1200, 340}};
  engine::GameObject& hint_text = canvas.engine().create("Hint", &card);
  hint_text.layer = game_layers::UI;
  // The bottom inset leaves room for the button, which reaches from 20 to 140 above the card's
  // lower edge. Changing the button's height or place means changing the 144 too.
  hint_text.add<engine::RectTransform>().stretch({30, 16, 30, 144});  // two lines sideways, three upright
  hint_text.add<engine::Text>(std::move(hint), type::body, palette::paper);
  must_read(hint_text);
  engine::GameObject& button =
      confirm_key(ui_button(card, manager, operation, std::move(caption), {0.5f, 1.0f}, {0, -80}, {520, 120}));
  // Bound after the manager's operation and the tap, so the card is dismissed last, once the press
  // has done its work.
  button.get<engine::Button>()->bind_click(card, "Dismiss");
  return card;
}

namespace {
// The dimmed screen and the card every end panel stands on, with its title.
engine::GameObject& end_card(engine::GameObject& canvas, std::string name, std::string title, engine::GameObject** panel_out) {
  // Two objects come out: the card, returned to be filled, and the panel around it through
  // panel_out, which is the one to show or hide so that the dimming goes with the card.
  engine::GameObject& panel = canvas.engine().create(std::move(name), &canvas);
  panel.layer = game_layers::UI;
  panel.add<engine::RectTransform>().stretch();
  panel.add<engine::Image>(palette::dim);
  panel.add<PlayerEyeMark>().modal = true;
  // Fits an upright phone's canvas, with the title on one line.
  engine::GameObject& card = ui_image(panel, "Card", {0.5f, 0.5f}, {0, 0}, {780, 620}, palette::paper, 56);
  auto& title_text = ui_text(card, "Title", std::move(title), {0.5f, 0.0f}, {0, 110}, {740, 110}, type::heading, palette::ink);
  title_text.bold = true;
  must_read(title_text.game_object());
  *panel_out = &panel;
  return card;
}
}  // namespace

engine::GameObject& continue_panel(engine::GameObject& canvas, engine::GameObject& manager, const std::string& operation,
                                   std::string title, std::string line) {
  engine::GameObject* panel = nullptr;
  engine::GameObject& card = end_card(canvas, "ContinuePanel", std::move(title), &panel);
  // In the 620 high card the title ends at 165, this line spans 240 to 360 and the button starts
  // at 445, so a longer line has little room to grow.
  must_read(ui_text(card, "Line", std::move(line), {0.5f, 0.5f}, {0, -10}, {740, 120}, type::body, palette::ink).game_object());
  confirm_key(ui_button(card, manager, operation, "NEXT", {0.5f, 1.0f}, {0, -110}, {560, 130}));
  // Left hidden once it is filled; the caller shows it by activating the returned panel.
  panel->set_active(false);
  return *panel;
}

engine::GameObject& next_level_panel(engine::GameObject& canvas, engine::GameObject& manager) {
  engine::GameObject* panel_ptr = nullptr;
  engine::GameObject& card = end_card(canvas, "NextLevel", "LEVEL COMPLETE!", &panel_ptr);
  engine::GameObject& panel = *panel_ptr;
  // Coin and sign share one centre, and the coin ends at -75, just left of the reward's box, which
  // starts at -70.
  ui_image(card, "Coin", {0.5f, 0.5f}, {-130, -10}, {110, 110}, palette::gold, 55);
  ui_text(card, "Dollar", "$", {0.5f, 0.5f}, {-130, -10}, {110, 110}, type::heading, palette::ink).bold = true;
  engine::Text& reward =
      ui_text(card, "Reward", "+" + std::to_string(kLevelReward), {0.5f, 0.5f}, {60, -10}, {260, 110}, type::title, palette::go_text);
  reward.bold = true;
  must_read(reward.game_object());
  // The operation is bound by name, so a method renamed on the manager's side has to be renamed in
  // this string as well.
  confirm_key(ui_button(card, manager, "Get_EndLevel_Reward_Then_Transport", "NEXT", {0.5f, 1.0f}, {0, -110}, {560, 130}));
  panel.set_active(false);
  return panel;
}

// Makes the whole heads-up display itself, so a level that calls this should not call hud() on the
// same canvas, or the pills and controls would be there twice. The manager's object must already
// exist, as the NEXT button is bound to it.
void wire_end_of_level(RewardingLevel& manager, engine::GameObject& canvas, glm::vec3 confetti_position) {
  // The panel goes under the heads-up display, so the money is seen counting up.
  manager.NextLevel = next_level_panel(canvas, manager.game_object());
  Hud h = hud(canvas);
  manager.moneyUI = h.money;
  manager.dayUI = h.day;
  manager.conffetiFX = confetti(canvas.engine(), confetti_position);
}

}  // namespace scenes::kit
