/*
 * Builds a demo scene in one pass: camera, room, counter goods, wall pieces, particle systems and
 * screen UI. Three small components bring it to life. One turns the coin, one draws a signature
 * into the check's canvas when it starts, and one cycles the camera effects. A button press
 * reaches that last one as the "ToggleEffect" action, and it then sets both effects and the
 * button's caption from a single mode number. The builder makes the effects and the button first
 * and hands them to the toggle at the end.
 */
#include "scenes/showcase.h"

#include <cmath>

#include "effects/bw_effect.h"
#include "effects/grab_pass.h"
#include "effects/grayscale.h"
#include "platform/draw/drawing_canvas.h"
#include "platform/render/particles.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas.h"
#include "scenes/kit.h"

namespace scenes {
namespace {

using namespace kit;

// Turns its object about its own up axis, so the window shows motion.
class Spinner : public engine::Component {
 public:
  float degrees_per_second = 45.0f;

 protected:
  void update() override {
    // Multiplying on the right applies the step in the object's own frame; on the left it would
    // turn about the parent's axis. Scaling by frame time keeps the speed steady: at 45 degrees a
    // second, a frame of 1/60 s adds 0.75 degrees.
    transform().local_rotation =
        transform().local_rotation * engine::euler_degrees({0, degrees_per_second * engine().delta_time(), 0});
  }
};

// The button's operation: camera effects off -> black and white -> greyscale -> off.
class EffectToggle : public engine::Component {
 public:
  engine::Ref<BWEffect> bw;
  engine::Ref<Grayscale> gray;
  engine::Ref<engine::Text> caption;
  // 0 is off, 1 black and white, 2 greyscale; the modulo in the action keeps it in that range.
  int mode = 0;

  // Steps 0, 1, 2 and back to 0. The action name must match the one given to ui_button, or a press
  // finds nothing here.
  EffectToggle() { bind("ToggleEffect", [this] { show((mode + 1) % 3); }); }
  // Sets everything from the mode, so the two effects are not on together. An unset reference is
  // skipped, which lets the toggle work with either effect or the caption absent.
  void show(int m) {
    mode = m;
    if (bw) bw->intensity = mode == 1 ? 1.0f : 0.0f;
    if (gray) gray->set_enabled(mode == 2);
    if (caption) caption->text = mode == 0 ? "EFFECT: OFF" : mode == 1 ? "EFFECT: B&W" : "EFFECT: GREY";
  }

 protected:
  // Applies the starting mode, so effects and caption agree before the first press.
  void start() override { show(mode); }
};

// Signs the check once its canvas is ready: a looping signature stroke.
class Scribble : public engine::Component {
 protected:
  void start() override {
    auto* board = game_object().get<engine::DrawingCanvas>();
    // Without a canvas on the same object, or a picture to modify, nothing is drawn.
    engine::Image8* picture = board ? engine::Sprites::of(engine()).modify(board->texture()) : nullptr;
    if (!picture) return;
    const glm::vec2 size{static_cast<float>(picture->width), static_cast<float>(picture->height)};
    glm::vec2 last{0.0f};
    // 81 points make 80 segments. On a picture 520 wide, x runs from 78 to 442 (0.15 to 0.85 of
    // the width), while the wave's swing shrinks from 0.18 to 0.09 of the height.
    for (int i = 0; i <= 80; ++i) {
      const float t = static_cast<float>(i) / 80.0f;
      const glm::vec2 p{size.x * (0.15f + 0.7f * t),
                        size.y * (0.62f - 0.18f * engine::same_sin(t * 12.0f) * (1.0f - 0.5f * t) - 0.1f * t)};
      // The first point has no predecessor; drawing from it would add a line from the corner at 0,
      // 0.
      if (i > 0) engine::draw_line(*picture, last, p, board->brush_size, board->ink_color, engine::Blend::Max);
      last = p;
    }
  }
};

// Later shapes cover earlier ones, so the inner rectangle leaves a 10 pixel border. The two bars
// mirror each other through the centre: 256 - 70 = 186 and 128 - 40 = 88.
engine::Image8 banknote_picture() {
  engine::Image8 note(256, 128);
  engine::fill_rounded_rect(note, {0, 0}, {256, 128}, 14, hex("#5fbf6a"));
  engine::fill_rounded_rect(note, {10, 10}, {246, 118}, 10, hex("#8fdc8f"));
  engine::fill_circle(note, {128, 64}, 38, hex("#5fbf6a"));
  engine::stroke_circle(note, {128, 64}, 30, 5, hex("#2f7f3a"));
  engine::fill_rect(note, {24, 24}, {70, 40}, hex("#2f7f3a"));
  engine::fill_rect(note, {186, 88}, {232, 104}, hex("#2f7f3a"));
  return note;
}

}  // namespace

void build_showcase_scene(engine::Engine& e) {
  engine::GameObject& cam = camera(e, {0, 2.3f, -7.2f}, {12, 0, 0}, 55);
  auto& bw = cam.add<BWEffect>();
  auto& gray = cam.add<Grayscale>();
  // Matches the toggle's mode 0 from the outset.
  gray.set_enabled(false);

  // The room.
  primitive(e, "Floor", engine::Mesh::Plane, {0, 0, 0}, {3, 1, 3}, palette::floor);
  // The front face is at z 4.1 (4.2 less half of 0.2), so pieces hung at 4.05 stand just clear of
  // it. Moving the wall means moving them too.
  primitive(e, "Wall", engine::Mesh::Box, {0, 3.5f, 4.2f}, {24, 7, 0.2f}, palette::wall);
  primitive(e, "Counter", engine::Mesh::Box, {0, 0.45f, 0.2f}, {8.4f, 0.9f, 1.4f}, palette::wood);
  // Spans 0.89 to 0.95 in height, sinking 0.01 into the counter below. Its upper face is the value
  // of top, from which the goods are placed.
  primitive(e, "CounterTop", engine::Mesh::Box, {0, 0.92f, 0.2f}, {8.6f, 0.06f, 1.5f}, palette::wood_dark);
  label3d(e, "Sign", "BANK DAY SHOWCASE", {0, 3.75f, 4.05f}, 0.5f, palette::ink);

  // Each primitive on the counter.
  const float top = 0.95f;
  // Raised by half its height, 0.35 of 0.7, so that it rests on the counter; the sphere does the
  // same with 0.4 of 0.8.
  primitive(e, "Box", engine::Mesh::Box, {-3.3f, top + 0.35f, 0}, glm::vec3(0.7f), palette::note_blue)
      .transform().set_local_euler({0, 30, 0});
  primitive(e, "Sphere", engine::Mesh::Sphere, {-2.1f, top + 0.4f, 0}, glm::vec3(0.8f), hex("#ff6b6b"));
  engine::GameObject& coin =
      primitive(e, "Coin", engine::Mesh::Cylinder, {-0.9f, top + 0.45f, 0}, {0.8f, 0.05f, 0.8f}, palette::gold);
  // Stands the cylinder on its edge. The spinner multiplies onto this rotation, so the tilt stays.
  coin.transform().set_local_euler({90, 0, 0});
  coin.add<Spinner>();
  primitive(e, "Capsule", engine::Mesh::Capsule, {0.3f, top + 0.4f, 0}, {0.4f, 0.4f, 0.4f}, palette::note_green);
  primitive(e, "Glass", engine::Mesh::Box, {1.5f, top + 0.4f, -0.1f}, {0.8f, 0.8f, 0.8f}, hex("#9fd8ff80"))
      .transform().set_local_euler({0, -25, 0});
  primitive(e, "Bubble", engine::Mesh::Sphere, {2.7f, top + 0.45f, -0.2f}, glm::vec3(0.9f), hex("#ffffff66"));
  primitive(e, "Jar", engine::Mesh::Cylinder, {3.5f, top + 0.35f, 0.2f}, {0.5f, 0.35f, 0.5f}, hex("#c98fff99"));

  // A sprite: a banknote pinned to the wall.
  engine::Sprites::of(e).add("showcase/banknote", banknote_picture());
  // The renderer finds the picture by name, so the string must equal the one it was added under.
  engine::GameObject& note = e.create("Banknote");
  note.transform().local_position = {-3.2f, 2.6f, 4.05f};
  note.transform().set_local_euler({0, 0, -8});
  auto& sprite = note.add<engine::SpriteRenderer>();
  sprite.sprite = "showcase/banknote";
  // Two to one, like the 256 by 128 picture, so the note is not stretched.
  sprite.size = {2.0f, 1.0f};

  // A drawing canvas: a signed check on the wall.
  engine::GameObject& check = e.create("Check");
  check.transform().local_position = {0.6f, 2.5f, 4.05f};
  check.transform().local_scale = {2.6f, 1.2f, 1};
  check.add<engine::MeshRenderer>(engine::Mesh::Quad, engine::Material::unlit(palette::paper));
  auto& board = check.add<engine::DrawingCanvas>();
  // 200 pixels per unit both ways on the 2.6 by 1.2 quad, which keeps the pen stroke equally thick
  // in each direction. Change the scale and this together.
  board.resolution = {520, 240};
  board.brush_size = 7.0f;
  board.background = hex("#fffdf4");
  check.add<Scribble>();
  label3d(e, "CheckLabel", "PAY $120", {0.6f, 2.95f, 4.0f}, 0.16f, palette::ink);

  // Particles: sparkles round the coin, a plume of banknotes behind the glass.
  engine::GameObject& sparkles = e.create("Sparkles");
  sparkles.transform().local_position = {-0.9f, top + 0.45f, -0.2f};
  engine::particles::sparkle(sparkles.add<engine::ParticleSystem>());
  engine::GameObject& plume = e.create("Confetti");
  plume.transform().local_position = {3.2f, 1.0f, 1.5f};
  auto& confetti_fx = plume.add<engine::ParticleSystem>();
  engine::particles::confetti(confetti_fx);
  // These come after the preset call, so that the scene's values are the ones that stand.
  confetti_fx.looping = true;
  confetti_fx.duration = 2.5f;
  confetti_fx.burst_count = 60;
  confetti_fx.box_size = {1.0f, 0.2f, 0.4f};

  // Screen UI: heads-up pills, a title card, the effect button and a blur panel.
  engine::GameObject& canvas = screen_canvas(e);
  hud(canvas);
  engine::GameObject& card = ui_image(canvas, "TitleCard", {0.5f, 1}, {0, -130}, {620, 110}, palette::paper, 55);
  ui_text(card, "Title", "Everything we draw", {0.5f, 0.5f}, {0, 0}, {600, 90}, type::body, palette::ink).bold = true;

  // Over the right end of the counter, so there is something to blur.
  engine::GameObject& frosted = ui_image(canvas, "BlurPanel", {1, 0.5f}, {-330, 60}, {560, 300}, palette::paper, 40);
  frosted.add<GrabPass>().color = hex("#e8f4ffff");
  ui_text(frosted, "Heading", "Frosted panel", {0.5f, 0}, {0, 60}, {520, 70}, type::body, palette::ink).bold = true;
  ui_text(frosted, "Symbols", "\xE2\x82\xAC 5  $ 20  \xC2\xA3 9  \xE2\x80\xA2  \xE2\x9C\x93  \xE2\x9C\x97", {0.5f, 0},
          {0, 140}, {520, 60}, type::body, palette::ink);
  ui_text(frosted, "Body", "blurs whatever lies behind it", {0.5f, 0}, {0, 220}, {520, 60}, type::small, palette::ink);

  engine::GameObject& toggle = e.create("EffectToggle");
  auto& effects = toggle.add<EffectToggle>();
  effects.bw = &bw;
  effects.gray = &gray;
  engine::GameObject& button =
      ui_button(canvas, toggle, "ToggleEffect", "EFFECT: OFF", {0, 1}, {320, -130}, {520, 120}, palette::note_blue);
  // Relies on ui_button making the caption its first child; another child placed before it would
  // break this lookup.
  effects.caption = button.transform().child(0)->game_object().get<engine::Text>();
}

}  // namespace scenes
