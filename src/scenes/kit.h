// The scene kit: the game's palette and type scale, primitive-building
// helpers, and the pieces every level scene shares (screen canvas, heads-up
// money, day and mute control, start control, next-level panel, confetti).
// Kit buttons play the tap cue, the confetti its fanfare; scenes and levels
// play any other cue through engine.audio() (platform/audio/audio.h), e.g.
// engine().audio().play(engine::Cue::Correct).
#pragma once

#include <initializer_list>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "components/carry.h"
#include "platform/anim/animation_clip.h"
#include "platform/base/callback.h"
#include "platform/core/engine.h"
#include "platform/core/same_math.h"
#include "platform/render/lighting.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

class RewardingLevel;
class UprightLayout;

namespace scenes::kit {

// "#rrggbb" or "#rrggbbaa", worked out while compiling: a colour costs the
// web build its four floats, not a parse at run time.
consteval glm::vec4 hex(std::string_view code) {
  if (!code.empty() && code.front() == '#') code.remove_prefix(1);
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  auto byte = [&](size_t i) {
    if (i + 2 > code.size()) return 1.0f;
    const int high = digit(code[i]), low = digit(code[i + 1]);
    if (high < 0) return 0.0f;  // as strtol reads it: the digits before the first that is none
    return static_cast<float>(low < 0 ? high : high * 16 + low) / 255.0f;
  };
  return {byte(0), byte(2), byte(4), code.size() >= 8 ? byte(6) : 1.0f};
}

namespace palette {
inline constexpr glm::vec4 sky = hex("#bfe6ff");
inline constexpr glm::vec4 ink = hex("#1e2a3a");
inline constexpr glm::vec4 paper = hex("#ffffff");
inline constexpr glm::vec4 go = hex("#25cc35");       // start and next controls
inline constexpr glm::vec4 go_dark = hex("#1a9a28");
inline constexpr glm::vec4 go_text = hex("#15801f");  // green that reads on paper
inline constexpr glm::vec4 pill = hex("#1e2a3acc");   // heads-up backgrounds
inline constexpr glm::vec4 pill_on_dark = hex("#44566e");  // the same over a dark backdrop
inline constexpr glm::vec4 gold = hex("#ffc83d");
inline constexpr glm::vec4 note_yellow = hex("#f7c531");
inline constexpr glm::vec4 note_blue = hex("#3d8bff");
inline constexpr glm::vec4 note_green = hex("#35b85a");
inline constexpr glm::vec4 wood = hex("#c68a4e");
inline constexpr glm::vec4 wood_dark = hex("#8d5a2b");
inline constexpr glm::vec4 floor = hex("#e9dcc9");
inline constexpr glm::vec4 wall = hex("#f4ede1");
inline constexpr glm::vec4 leather = hex("#6b3e26");
inline constexpr glm::vec4 wicker = hex("#d9a75f");
inline constexpr glm::vec4 metal = hex("#9aa5b1");
inline constexpr glm::vec4 dim = hex("#0d152080");    // behind panels
}  // namespace palette

// The light of each group of levels, beside the colours it falls on: the
// teller counter's warm lobby, the cash room's clear white light and the
// security levels' cooler, harder light, each with a key from the upper left, a
// sky-and-ground ambient low enough that a box's top, front and sides take
// three shades, a soft rim and contact shadows.
namespace looks {
// Tops take about 1.08 of their colour, faces towards the camera 0.8, the side
// away from the key 0.56.
inline const engine::LightLook teller{.key_direction = glm::normalize(glm::vec3(0.5f, -1.0f, 0.45f)),
                                      .key_color = {0.56f, 0.50f, 0.43f},
                                      .sky = {0.64f, 0.65f, 0.67f},
                                      .ground = {0.50f, 0.46f, 0.42f},
                                      .rim = {0.18f, 0.14f, 0.10f},
                                      .wrap = 0.3f,
                                      .shadow = 0.55f};
inline const engine::LightLook cash{.key_direction = glm::normalize(glm::vec3(0.5f, -1.0f, 0.45f)),
                                    .key_color = {0.51f, 0.50f, 0.48f},
                                    .sky = {0.65f, 0.67f, 0.70f},
                                    .ground = {0.48f, 0.47f, 0.46f},
                                    .rim = {0.14f, 0.16f, 0.19f},
                                    .wrap = 0.3f,
                                    .shadow = 0.5f};
inline const engine::LightLook security{.key_direction = glm::normalize(glm::vec3(0.55f, -1.0f, 0.4f)),
                                        .key_color = {0.54f, 0.54f, 0.56f},
                                        .sky = {0.63f, 0.65f, 0.71f},
                                        .ground = {0.50f, 0.48f, 0.48f},
                                        .rim = {0.12f, 0.16f, 0.24f},
                                        .wrap = 0.35f,
                                        .shadow = 0.58f};
}  // namespace looks
// Gives a camera its group's light; returns the camera.
engine::GameObject& light(engine::GameObject& camera, const engine::LightLook& look);
// The object (and all under it) flattens along its local `axis` for a moment
// when a press lands on it, and springs back: drawn only (app/touchable.h).
engine::GameObject& squash_on_press(engine::GameObject& object, glm::vec3 axis = {0, 1, 0});

// Contrast between two opaque colours, from 1 (none) to 21 (black on white),
// by relative luminance as the web's accessibility guidelines define it.
// Every label in the kit reads at 4.5 or more against what lies behind it.
float contrast_ratio(glm::vec4 a, glm::vec4 b);
inline constexpr float kReadableContrast = 4.5f;
// Ink or paper, whichever reads better on this background.
glm::vec4 text_on(glm::vec4 background);
// A colour's own dark shade, for its name printed on it (a tray's label).
glm::vec4 label_shade(glm::vec4 color);

// The size rule of the screen interface: a canvas unit is this many CSS px
// on every screen, upright, sideways or a tablet (a screenshot of W x H
// counts as W x H CSS px), so what the finger touches and the eye reads
// keeps its size.
inline constexpr float kCssPxPerUnit = 0.46f;
// The smallest canvas the kit's layouts need (an upright phone's width, an
// end panel's height): on a screen smaller than every phone (a tiny window)
// the unit shrinks to fit it.
inline constexpr glm::vec2 kMinCanvas{800.0f, 640.0f};
// The height of a capital over a line's height, for the game's face.
inline constexpr float kCapHeightPerLine = 0.626f;
// What the rule guarantees, in CSS px: the heads-up display's cap height,
// any other screen text's (hints), and a control's touch box each way.
inline constexpr float kHudCapCss = 12.0f;
inline constexpr float kHintCapCss = 11.0f;
inline constexpr float kTouchCss = 44.0f;

// Type scale, in canvas units (line heights): small print is still a hint's
// cap height, a label the heads-up display's.
namespace type {
constexpr float title = 96.0f;
constexpr float heading = 72.0f;
constexpr float body = 52.0f;
constexpr float label = 44.0f;
constexpr float small = 40.0f;
}  // namespace type
// A control's smallest side, in canvas units.
inline constexpr float kTouchUnits = 96.0f;

// --- 3D content ---
engine::GameObject& camera(engine::Engine& e, glm::vec3 position, glm::vec3 euler_degrees, float fov = 60.0f);
// The screen bands the heads-up display takes (left, top, right, bottom), in
// canvas units: one row on a wide screen, two on a narrow one (upright),
// where the mute control goes under the day.
inline constexpr glm::vec4 kHudBands{24.0f, 140.0f, 24.0f, 24.0f};
inline constexpr glm::vec4 kTallHudBands{24.0f, 250.0f, 24.0f, 24.0f};
// The canvas width below which the heads-up display takes two rows.
inline constexpr float kHudOneRowWidth = 1120.0f;
// Frames the box [min, max] on every screen shape, clear of the heads-up
// display: the camera keeps its angle and steps nearer or farther.
void frame_play_area(engine::GameObject& camera, glm::vec3 min, glm::vec3 max);
// The upright layout of a view (components/upright_layout.h), keeping clear
// of the heads-up display.
UprightLayout& upright_layout(engine::GameObject& view);
// An animator's clip to fill with keys; a still one leaves the pose alone
// (what a key or a check rests in until the level plays another state).
std::shared_ptr<engine::AnimationClip> clip(const char* name, float length, bool loop = false);
std::shared_ptr<engine::AnimationClip> still(const char* name, float length = 0.1f);
engine::GameObject& primitive(engine::Engine& e, std::string name, engine::Mesh mesh, glm::vec3 position,
                              glm::vec3 scale, glm::vec4 color, engine::GameObject* parent = nullptr);
engine::GameObject& label3d(engine::Engine& e, std::string name, std::string text, glm::vec3 position,
                            glm::vec3 euler_degrees, float height, glm::vec4 color, engine::GameObject* parent = nullptr);
// The same, unturned: it reads from the -z side, as the scenes' cameras look.
engine::GameObject& label3d(engine::Engine& e, std::string name, std::string text, glm::vec3 position, float height,
                            glm::vec4 color, engine::GameObject* parent = nullptr);

// Upright, a narrow screen sees far past a table's or a counter's ends: there
// the top (its middle and size) runs on in tiles of its own size, the tiles
// `columns` (first, last) across (x) and `rows` (first, last) along (z) in
// tile steps, the top itself at 0, so the play lies on a surface that fills
// the screen rather than on a strip across it. Drawn upright only, with no
// collider and no shadow: what a level lets fall stays on the real top.
// A tile the top's size is lit as the top is (a vertex a tile), where one big
// box would take another shade.
void upright_table_runs(engine::Engine& e, engine::GameObject& table, const engine::GameObject& top, glm::vec4 color,
                        glm::ivec2 columns, glm::ivec2 rows);

// Seen from above (x, z), the part of a top (a box: its middle and size) at
// least `margin` in from every edge: what is held over it stays there, so
// that let go anywhere it lands on the top.
CarryArea area_over(const engine::GameObject& top, float margin);

// What a player must read or must touch (components/player_eye_mark.h);
// kit buttons, the heads-up display and the start card's hint carry it.
engine::GameObject& must_read(engine::GameObject& object);
engine::GameObject& must_touch(engine::GameObject& object);
// Whether a name matches a glob of '*' (any run) and '?' (any one
// character): all the marks need. The C library's fnmatch, with brackets and
// classes, would bring its wide-character tables: about 6 KB of the gzipped
// web build.
bool glob_matches(std::string_view glob, std::string_view name);
// Marks every object of the scene whose name matches one of the globs
// ("SOS_Buttons*", "Key?"): a scene's last step, for things its helpers made.
void must_read_all(engine::Engine& e, std::initializer_list<const char*> globs);
void must_touch_all(engine::Engine& e, std::initializer_list<const char*> globs);

// --- screen UI ---
// A screen canvas at the kit's size rule, laid out inside the safe area.
engine::GameObject& screen_canvas(engine::Engine& e, std::string name = "Canvas", int sort_order = 0);
engine::GameObject& ui_image(engine::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size, glm::vec4 color, float corner_radius = 0.0f);
engine::Text& ui_text(engine::GameObject& parent, std::string name, std::string text, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size, float font_size, glm::vec4 color = palette::paper);
// A rounded button named after the operation it calls on target; a tap on it
// also plays the tap cue.
engine::GameObject& ui_button(engine::GameObject& parent, engine::GameObject& target, const std::string& operation,
                              std::string caption, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                              glm::vec4 color = palette::go);

// Makes a button the one Enter and Space press while it shows on top: the
// control a player presses next (START, NEXT, TRY AGAIN, ...).
engine::GameObject& confirm_key(engine::GameObject& button);

// A small heads-up pill at the top centre whose text follows `text` every
// frame (a level's "notes left").
engine::Text& counter_pill(engine::GameObject& canvas, std::string name, engine::Callback<std::string()> text);

struct Hud {
  engine::Text* money = nullptr;
  engine::Text* day = nullptr;
};
// Money (top left) with the full-screen control beside it, day (top right)
// and under it the mute control; the store notice, hidden.
Hud hud(engine::GameObject& canvas);

// The heads-up pills lifted off a dark backdrop (the pattern level's night
// sky), where the usual dark pills melt into it: a lighter slate, on which
// the paper and gold labels still read.
void hud_on_dark(engine::GameObject& canvas);

// The mute control ("ToggleSound"): a small "SOUND ON" / "SOUND OFF" button
// in the top right corner.
engine::GameObject& sound_toggle(engine::GameObject& canvas);
// The round full-screen control beside the money pill (components/full_screen_toggle.h).
engine::GameObject& full_screen_toggle(engine::GameObject& canvas);
// The band under the heads-up display that says, once a newer game took the
// store over, that this one saves no more (components/store_notice.h).
engine::GameObject& store_notice(engine::GameObject& canvas);

// The start control: a big button at the bottom and a hint above it. The
// button is named after the operation; pressing it (or Enter) also hides the
// hint card.
engine::GameObject& start_control(engine::GameObject& canvas, engine::GameObject& manager, const std::string& operation,
                                  std::string caption, std::string hint);

// The next-level panel ("NextLevel"), inactive; its button calls
// Get_EndLevel_Reward_Then_Transport on the manager.
engine::GameObject& next_level_panel(engine::GameObject& canvas, engine::GameObject& manager);

// A panel like it for a level that pays nothing ("continue_panel"): a title,
// a line, and one control that calls `operation` on the manager.
engine::GameObject& continue_panel(engine::GameObject& canvas, engine::GameObject& manager, const std::string& operation,
                                   std::string title, std::string line);

// The confetti effect ("conffetiFX"), inactive; it bursts with the fanfare
// when activated.
engine::GameObject& confetti(engine::Engine& e, glm::vec3 position);

// Everything above wired into a rewarding level manager's public fields.
void wire_end_of_level(RewardingLevel& manager, engine::GameObject& canvas, glm::vec3 confetti_position);

}  // namespace scenes::kit
