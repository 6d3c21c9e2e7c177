/*
 * Builds the online-banking login level and hands its parts to one BankAccount_GameManager. The
 * manager object is made first, because the PIN pad and page builders write references to what
 * they make straight into its fields. Four pages lie on top of one another on a monitor with its
 * own canvas, and only the first starts active, while the 3D pad waits under the counter. The
 * pad's digit display goes to LoginHints, which also names the key that the glowing marker sits
 * behind. The upright layout is set last, as it needs both the monitor and the pad's box.
 */
#include "scenes/bank_account_scene.h"

#include <cmath>
#include <memory>

#include "components/upright_layout.h"
#include "frame/game_layers.h"
#include "levels/security/bank_account.h"
#include "levels/security/login_hints.h"
#include "platform/anim/animator.h"
#include "scenes/keypad.h"
#include "scenes/hint.h"
#include "scenes/kit.h"

namespace scenes {

using namespace kit;
using engine::GameObject;
using engine::Mesh;

namespace {

constexpr glm::vec4 kDisplay = hex("#f3f7fb");
constexpr glm::vec4 kPadInk = hex("#1d3b24");  // the PIN pad display's dark digits
constexpr glm::vec4 kBankBlue = hex("#1f5fa8");
constexpr glm::vec4 kField = hex("#ffffff");
constexpr glm::vec4 kFieldEdge = hex("#9fb3c8");
constexpr glm::vec4 kMuted = hex("#4a5a6a");
// In canvas units. The monitor is built 60 larger each way, which leaves a border of 30 round the
// page, and the upright canvas width is derived from this too.
const glm::vec2 kPageSize{1000, 640};
// Where the keypad stands when shown, and where it waits below the counter.
const glm::vec3 kPadShown{1.9f, 1.49f, -1.2f};  // standing on the counter
// Only y differs from kPadShown, so the pad slides straight up. The body's top is 0.68 above the
// pad's origin, so here it reaches 0.58, below the counter top's underside at 0.695. Shown, its
// bottom edge is at 1.49 - 0.74 = 0.75, just on the counter top's surface at 0.745.
const glm::vec3 kPadHidden{1.9f, -0.1f, -1.2f};  // under the counter top
// The shown keypad's box, keys and all: what the camera frames upright.
const glm::vec3 kPadBoxMin = kPadShown + glm::vec3(-0.75f, -0.76f, -0.1f);
const glm::vec3 kPadBoxMax = kPadShown + glm::vec3(0.75f, 0.69f, 0.15f);

// One page of the monitor: a panel the size of the display, with its title.
GameObject& page(GameObject& display, std::string name, std::string title, bool shown) {
  // Centred at the display's own size, so each page covers the same area as the others; two active
  // at once would overlap.
  GameObject& p = ui_image(display, std::move(name), {0.5f, 0.5f}, {0, 0}, kPageSize, kDisplay, 24);
  GameObject& bar = ui_image(p, "TitleBar", {0.5f, 0.0f}, {0, 55}, {kPageSize.x, 110}, kBankBlue, 24);
  engine::Text& heading = ui_text(bar, "Title", std::move(title), {0.5f, 0.5f}, {0, 0}, {kPageSize.x - 60, 90}, type::heading,
                                  palette::paper);
  heading.bold = true;
  must_read(heading.game_object());
  p.set_active(shown);
  return p;
}

// A field box with a label above it and its text inside.
engine::Text& field(GameObject& parent, std::string name, std::string caption, glm::vec2 at, std::string text,
                    float width = 560) {
  ui_text(parent, name + "Caption", std::move(caption), {0.5f, 0.5f}, at + glm::vec2(0, -62), {width, 50}, type::small,
          kMuted);
  // The border is the outer box showing round a smaller one: 8 less in width and height leaves an
  // edge 4 wide, and the corner radius shrinks from 14 to 11 to follow it.
  GameObject& box = ui_image(parent, name + "Box", {0.5f, 0.5f}, at, {width, 80}, kFieldEdge, 14);
  ui_image(box, "Inside", {0.5f, 0.5f}, {0, 0}, {width - 8, 72}, kField, 11);
  // The name is moved from only here, after the caption and the box have taken their copies with a
  // suffix; moving it earlier would leave those names without their stem. The text carries the
  // plain name, and the caller gets this text back to fill it in later.
  engine::Text& t = ui_text(box, std::move(name), std::move(text), {0.5f, 0.5f}, {0, 0}, {width - 40, 70}, type::body,
                            palette::ink);
  t.bold = true;
  must_read(t.game_object());
  return t;
}

// A busy indicator: eight dots round a circle, lit one after another, and a caption.
GameObject& busy_indicator(GameObject& parent, std::string name, glm::vec2 at, std::string caption) {
  // Fully transparent: it only groups the dots and the caption, so they can be shown, hidden and
  // animated as one.
  GameObject& root = ui_image(parent, std::move(name), {0.5f, 0.5f}, at, {420, 140}, glm::vec4(0), 0);
  constexpr int kDots = 8;
  constexpr float kPeriod = 0.8f;
  auto spin = std::make_shared<engine::AnimationClip>("Spin", kPeriod, true);
  for (int i = 0; i < kDots; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kDots;
    // The same string names the dot and addresses its colour track in the clip, so the two must
    // stay equal.
    const std::string dot = "Dot" + std::to_string(i);
    // Angle 0 is at the top, because y grows downwards and the cosine is negated. With eight dots,
    // Dot0 sits at (60, -38) and Dot2, a quarter turn on, at (98, 0), so the light runs clockwise
    // round a centre 60 from the left edge.
    ui_image(root, dot, {0.0f, 0.5f}, {60 + 38 * engine::same_sin(a), -38 * engine::same_cos(a)}, {18, 18}, kBankBlue,
             9);
    // Each dot lights an eighth of the period after the one before: Dot3 at 0.8 * 3 / 8 = 0.3
    // seconds. Dot0 is lit at time 0, so its track must also end lit for the loop to join without
    // a jump.
    const float lit = kPeriod * static_cast<float>(i) / kDots;
    const glm::vec4 dim = glm::vec4(glm::vec3(kBankBlue), 0.2f);
    spin->color(dot, {{0.0f, i == 0 ? kBankBlue : dim}, {lit, kBankBlue}, {std::fmod(lit + kPeriod * 0.5f, kPeriod), dim},
                      {kPeriod, i == 0 ? kBankBlue : dim}});
  }
  ui_text(root, "Caption", std::move(caption), {0.0f, 0.5f}, {270, 0}, {280, 60}, type::label, kMuted);
  root.add<engine::Animator>().add_state("Spin", spin);
  root.set_active(false);
  return root;
}

void start_page(GameObject& display, GameObject& manager_object, BankAccount_GameManager& manager) {
  GameObject& p = page(display, "Screen1", "ONLINE BANKING", true);
  ui_text(p, "Welcome", "Welcome back!", {0.5f, 0.5f}, {0, -120}, {900, 90}, type::heading, palette::ink).bold = true;
  must_read(ui_text(p, "Hint", "Log in, then type the security code on the PIN pad", {0.5f, 0.5f}, {0, -15}, {900, 110},
                    type::body, kMuted)
                .game_object());
  // The name is also the operation the button calls on the manager object, so it has to match the
  // one the manager offers.
  confirm_key(ui_button(p, manager_object, "BeginATM", "START", {0.5f, 0.5f}, {0, 150}, {460, 140}));
  manager.Screen1 = p;
}

void login_page(GameObject& display, GameObject& manager_object, BankAccount_GameManager& manager) {
  GameObject& p = page(display, "Screen2", "LOG IN", false);
  manager.Screen2 = p;
  GameObject& frame = ui_image(p, "loginFrameUI", {0.5f, 0.5f}, {0, -45}, {700, 290}, kFieldEdge, 20);
  GameObject& inside = ui_image(frame, "Inside", {0.5f, 0.5f}, {0, 0}, {690, 280}, kDisplay, 16);
  field(inside, "User", "User", {0, -50}, "player01");
  // The 135 between the two fields makes room for this caption: the user box ends at y -10, and
  // the password caption, centred 62 above its box, starts at -2. The text starts empty, and the
  // manager keeps a pointer to it.
  manager.passCode = &field(inside, "passCode", "Password", {0, 85}, "");
  // Runs once, from the colour the frame is built with to green, so there is no jump when it
  // starts. The empty path means the object that carries the animator.
  auto glow = std::make_shared<engine::AnimationClip>("Frame", 0.5f);
  glow->color("", {{0.0f, kFieldEdge}, {0.5f, palette::go}});
  auto& frame_animator = frame.add<engine::Animator>();
  frame_animator.add_state("Idle", still("Idle", 0.0f));
  frame_animator.add_state("Frame", glow);
  manager.loginFrameUI = frame_animator;

  // The button's holder animates; the button inside calls the operation.
  // Tall enough for a fingertip where the monitor shrinks to an upright phone's width.
  GameObject& holder = ui_image(p, "loginButtonUI", {0.5f, 0.5f}, {0, 170}, {440, 140}, glm::vec4(0), 0);
  confirm_key(ui_button(holder, manager_object, "DisplayAccountInfo", "LOG IN", {0.5f, 0.5f}, {0, 0}, {420, 130}));
  // Loops, so the first and last colours are the same. The track is addressed by the button's
  // object name, which is its operation name as well: renaming the operation means changing this
  // path too.
  auto pop = std::make_shared<engine::AnimationClip>("Button", 1.2f, true);
  pop->color("DisplayAccountInfo", {{0.0f, palette::go}, {0.6f, palette::go_dark}, {1.2f, palette::go}});
  auto& button_animator = holder.add<engine::Animator>();
  button_animator.add_state("Idle", still("Idle", 0.0f));
  button_animator.add_state("Button", pop);
  manager.loginButtonUI = button_animator;
  manager.spinner = busy_indicator(p, "spinner", {0, 268}, "Connecting...");
}

void verification_page(GameObject& display, BankAccount_GameManager& manager) {
  GameObject& p = page(display, "Screen3", "SECURITY CHECK", false);
  GameObject& ask = ui_text(p, "Ask", "Type this code on the PIN pad:", {0.5f, 0.5f}, {0, -160}, {900, 70}, type::body, kMuted)
                       .game_object();
  must_read(ask);
  engine::Text& code = ui_text(p, "lastVerification", "", {0.5f, 0.5f}, {0, -80}, {700, 110}, type::title, kBankBlue);
  code.bold = true;
  must_read(code.game_object());
  manager.lastVerification = code;
  manager.printedInput = &field(p, "printedInput", "You typed", {0, 80}, "", 460);
  GameObject& then = ui_text(p, "Then", "then press ENTER", {0.5f, 0.5f}, {0, 180}, {900, 70}, type::body, kMuted).game_object();
  must_read(then);
  // Both lines of instruction are handed over as a group, so the manager can treat them together
  // without knowing the page's layout.
  manager.padPrompts = {ask, then};
  manager.spinner2 = busy_indicator(p, "spinner2", {0, 250}, "Logging in...");
  manager.Screen3 = p;
}

void account_page(GameObject& display, BankAccount_GameManager& manager) {
  GameObject& p = page(display, "Screen4", "YOUR ACCOUNT", false);
  ui_text(p, "BalanceCaption", "Balance", {0.5f, 0.5f}, {0, -130}, {800, 60}, type::label, kMuted);
  ui_text(p, "Dollar", "$", {0.5f, 0.5f}, {-150, -40}, {80, 120}, type::title, palette::ink).bold = true;
  // Taken from the manager's own constant, so the page and the manager start from the same figure.
  // The dollar sign is a separate text, which leaves this one holding the bare number.
  engine::Text& balance = ui_text(p, "currentAccountBalance", std::to_string(BankAccount_GameManager::kStartBalance),
                                  {0.5f, 0.5f}, {40, -40}, {320, 120}, type::title, palette::ink);
  balance.bold = true;
  // Left-aligned so that the number grows away from the dollar sign: this box starts at 40 - 160 =
  // -120, beside the sign centred at -150, and a longer balance extends to the right only.
  balance.align = engine::Text::Align::Left;
  must_read(balance.game_object());
  manager.currentAccountBalance = balance;

  GameObject& transfer = ui_image(p, "addedTransaction", {0.5f, 0.5f}, {0, 140}, {640, 150}, hex("#e3f6e6"), 20);
  ui_text(transfer, "From", "Incoming transfer", {0.5f, 0.5f}, {0, -35}, {600, 50}, type::small, kMuted);
  auto& added = transfer.add<AddedTransaction>();
  engine::Text& desc = ui_text(transfer, "desc", "", {0.5f, 0.5f}, {0, 25}, {600, 80}, type::heading, palette::go_dark);
  desc.bold = true;
  must_read(desc.game_object());
  added.desc = desc;
  // Built complete but hidden, with an empty description; the manager holds the component, through
  // which the panel can be filled and shown.
  transfer.set_active(false);
  manager.addedTransaction = added;
  manager.Screen4 = p;
}

// The PIN pad on its stand, waiting below the counter until "Show"; its
// display echoes the digits typed (returned).
engine::TextMesh& pin_pad(engine::Engine& e, BankAccount_GameManager& manager) {
  GameObject& pad = e.create("keyboard");
  pad.transform().local_position = kPadHidden;
  primitive(e, "Body", Mesh::Box, {0, -0.03f, 0.06f}, {1.45f, 1.42f, 0.1f}, hex("#2b333f"), &pad);
  primitive(e, "Screen", Mesh::Box, {0, 0.54f, 0.0f}, {1.2f, 0.16f, 0.02f}, hex("#9fd3a8"), &pad);
  // The display's front face is at z -0.01 and the camera looks along +z, so -0.015 puts the
  // digits just in front of it. Further back they would be buried in the box.
  GameObject& echo = label3d(e, "PadTyped", "", {0, 0.54f, -0.015f}, 0.13f, kPadInk, &pad);
  // First key, spacing, then cap size. The columns fall at x -0.44, 0 and 0.44, and the four rows
  // run from 0.3 down to -0.57. The caps' top edge at 0.42 clears the display's lower edge at
  // 0.46, and their bottom edge at -0.69 stays on the body, which ends at -0.74.
  scenes::Keypad keys = scenes::keypad(e, pad, {{-0.44f, 0.3f, -0.03f}, {0.44f, 0.29f}, {0.4f, 0.24f, 0.06f}});
  manager.Enter_keyCap = *keys.enter;
  for (GameObject* k : keys.digits) must_touch(*k);
  must_touch(*keys.esc);
  must_touch(*keys.enter);
  manager.hitLayers = engine::LayerMask::of({game_layers::Keypad});

  auto show = std::make_shared<engine::AnimationClip>("Show", 0.7f);
  // Rises 0.06 too far by 0.5 seconds, then settles for the last 0.2. It starts from the position
  // the pad was created at, so the first showing does not jump.
  show->position("", {{0.0f, kPadHidden}, {0.5f, kPadShown + glm::vec3(0, 0.06f, 0)}, {0.7f, kPadShown}});
  auto hide = std::make_shared<engine::AnimationClip>("Hide", 0.5f);
  // Starts from the fully shown position, so it expects Show to have finished; played halfway up,
  // the pad would first jump to the top.
  hide->position("", {{0.0f, kPadShown}, {0.5f, kPadHidden}});
  auto& animator = pad.add<engine::Animator>();
  animator.add_state("Hidden", still("Hidden", 0.0f));
  animator.add_state("Show", show);
  animator.add_state("Hide", hide);
  manager.keyboard = animator;
  return *echo.get<engine::TextMesh>();
}

// The glow behind the key to press next, throbbing: the kit's hint.
void key_marker(engine::Engine& e, LoginHints& hints) {
  GameObject& glow = e.create("NextKeyGlow");
  glow.add<engine::MeshRenderer>(Mesh::Box, engine::Material::unlit(hex("#ffd84acc")));
  // Larger than a key cap by 0.08 each way (0.48 by 0.32 against 0.4 by 0.24), so a rim of 0.04
  // shows round the cap. Change it together with the cap size in pin_pad.
  glow.transform().local_scale = {0.48f, 0.32f, 0.005f};
  // The callback outlives this function, so it captures a checked reference by value: once the
  // hints object is gone it answers with no target instead of following a dangling pointer.
  engine::Ref<LoginHints> asks(&hints);
  Hint& hint = kit::hint(e, "KeyHint", Hint::Motion::Pulse, [asks] { return HintStep{asks ? asks->next_key_object() : nullptr}; });
  hint.marker = glow;
  // The gap is only 0.01 deep: the cap's back is at z 0 and the pad's face at 0.01 in the pad's
  // space. The glow, 0.005 thick, takes up 0.0025 to 0.0075 of it.
  hint.offset = {0, 0, 0.035f};  // between the cap's back and the pad's face, so the cap reads in front of it
  hint.flat_throb = true;
  hint.throb = 0.08f;
  hint.period = 0.9f;
}

}  // namespace

void build_bank_account_scene(engine::Engine& e) {
  GameObject& view = camera(e, {0, 1.25f, -4.6f}, {4, 0, 0}, 50);
  light(view, looks::security);
  primitive(e, "Wall", Mesh::Box, {0, 8.0f, 0.9f}, {40, 20, 0.2f}, hex("#dfe7ee"));
  primitive(e, "Floor", Mesh::Plane, {0, 0, -3}, {4, 1, 1}, palette::floor);
  primitive(e, "Counter", Mesh::Box, {0, 0.35f, -0.75f}, {30, 0.7f, 2.3f}, palette::wood);
  primitive(e, "CounterTop", Mesh::Box, {0, 0.72f, -0.75f}, {30, 0.05f, 2.4f}, palette::wood_dark);

  GameObject& manager_object = e.create("BankAccount_GameManager");
  auto& manager = manager_object.add<BankAccount_GameManager>();
  engine::TextMesh& pad_display = pin_pad(e, manager);

  GameObject& hints_object = e.create("LoginHints");
  auto& hints = hints_object.add<LoginHints>();
  hints.manager = manager;
  // These two must equal the colours the texts are built with: ink in the monitor's field, kPadInk
  // on the pad's display.
  hints.typed_colour = palette::ink;
  hints.padDisplay = pad_display;
  hints.pad_colour = kPadInk;
  key_marker(e, hints);

  GameObject& canvas = screen_canvas(e);
  // The monitor has a canvas of its own, under the heads-up display and the
  // panels, so that upright it can grow to the screen's width.
  GameObject& monitor_canvas = screen_canvas(e, "MonitorCanvas", -1);
  GameObject& monitor = ui_image(monitor_canvas, "Monitor", {0.5f, 0.5f}, {-330, 40}, kPageSize + glm::vec2(60, 60), hex("#1c232b"), 40);
  start_page(monitor, manager_object, manager);
  login_page(monitor, manager_object, manager);
  verification_page(monitor, manager);
  account_page(monitor, manager);
  // Upright, the monitor across the top and the keypad filling the width below it.
  auto& layout = kit::upright_layout(view);
  layout.panel = monitor.get<engine::RectTransform>();
  // The scaler of the monitor's canvas, not of the main one, so that resizing the monitor leaves
  // the heads-up display at its own scale.
  layout.panel_scaler = monitor_canvas.get<engine::CanvasScaler>();
  layout.camera = view.get<engine::Camera>();
  // The box of the pad in its raised position, given as fixed numbers, so the framing does not
  // depend on whether the pad is up or still under the counter.
  layout.box_min = kPadBoxMin;
  layout.box_max = kPadBoxMax;
  // 1000 + 100 = 1100 units across, against a monitor 1060 wide with its border: 20 are left on
  // either side.
  layout.panel_canvas_width = kPageSize.x + 100.0f;  // the monitor and a margin either side
  layout.panel_top = kTallHudBands.y + 40.0f;  // under the heads-up display's two rows
  // Sideways, the keypad fills the screen right of the monitor, under the
  // heads-up display's row.
  layout.beside_panel = glm::vec4(24.0f, kHudBands.y, 24.0f, 24.0f) * kCssPxPerUnit;
  wire_end_of_level(manager, canvas, {0, 2.6f, -1.5f});
}

}  // namespace scenes
