#include "scenes/boot_scene.h"

#include "frame/menu_game_manager.h"
#include "platform/render/camera.h"
#include "scenes/kit.h"

namespace scenes {

using namespace kit;

// A small bank front: steps, columns, a pediment and its sign, a gold coin
// on top. The boot scene and the app's icon show it.
engine::GameObject& bank_front(engine::Engine& e) {
  engine::GameObject& bank = e.create("Bank");
  primitive(e, "Ground", engine::Mesh::Plane, {0, 0, 20}, {12, 1, 6}, palette::floor, &bank);
  primitive(e, "Steps", engine::Mesh::Box, {0, 0.15f, -0.6f}, {5.4f, 0.3f, 1.2f}, palette::wall, &bank);
  primitive(e, "Hall", engine::Mesh::Box, {0, 1.7f, 1.0f}, {5.0f, 3.2f, 2.4f}, palette::wall, &bank);
  primitive(e, "Door", engine::Mesh::Box, {0, 1.1f, -0.21f}, {1.0f, 1.6f, 0.05f}, palette::wood_dark, &bank);
  for (int i = 0; i < 4; ++i) {
    const float x = -1.8f + 1.2f * static_cast<float>(i);
    if (i == 1 || i == 2) continue;
    primitive(e, "Column", engine::Mesh::Cylinder, {x, 1.7f, -0.4f}, {0.35f, 1.4f, 0.35f}, palette::paper, &bank);
  }
  primitive(e, "Pediment", engine::Mesh::Box, {0, 3.55f, 0.2f}, {5.6f, 0.5f, 1.8f}, palette::metal, &bank);
  label3d(e, "Sign", "BANK", {0, 3.55f, -0.72f}, 0.42f, palette::ink, &bank);
  primitive(e, "Coin", engine::Mesh::Cylinder, {0, 4.35f, 0.2f}, {0.7f, 0.05f, 0.7f}, palette::gold, &bank)
      .transform()
      .set_local_euler({90, 0, 0});
  return bank;
}

void build_boot_scene(engine::Engine& e) {
  engine::GameObject& view = light(camera(e, {0, 2.6f, -11.0f}, {-3, 0, 0}, 50), looks::teller);
  // Framed for the bank alone, not a landscape's width: held upright, the
  // bank fills most of the width rather than standing small in the middle.
  view.get<engine::Camera>()->design_aspect = 0.9f;

  bank_front(e);

  engine::GameObject& manager = e.create("Menu_GameManager");
  manager.add<Menu_GameManager>();

  engine::GameObject& canvas = screen_canvas(e);
  ui_text(canvas, "Title", "BANK DAY", {0.5f, 0.0f}, {0, 130}, {1400, 160}, type::title * 1.4f, palette::ink).bold = true;
  confirm_key(ui_button(canvas, manager, "StartGame", "PLAY", {0.5f, 1.0f}, {0, -140}, {520, 130}));
  // What the player must read and touch, for the player's-eye check.
  // PLAY takes a press from the first frame (and the bank opens by itself
  // after 2 s), so no line says to wait.
  must_read_all(e, {"Title"});
}

}  // namespace scenes
