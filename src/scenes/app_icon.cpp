#include "scenes/app_icon.h"

#include "platform/render/camera.h"
#include "scenes/boot_scene.h"
#include "scenes/kit.h"

namespace scenes {

using namespace kit;

void build_app_icon_scene(engine::Engine& e) {
  engine::GameObject& view = light(camera(e, {0, 2.5f, -17.0f}, {2, 0, 0}, 32), looks::teller);
  view.get<engine::Camera>()->design_aspect = 1.0f;  // icons are square

  bank_front(e);
  // The coin stands before the door, leaning back a little towards the light.
  engine::GameObject& coin =
      primitive(e, "IconCoin", engine::Mesh::Cylinder, {0.9f, 1.25f, -2.2f}, {2.3f, 0.18f, 2.3f}, palette::gold);
  coin.transform().set_local_euler({80, 0, 0});
  label3d(e, "IconCoinMark", "$", {0.9f, 1.3f, -2.42f}, {-10, 0, 0}, 1.3f, label_shade(palette::gold));
}

}  // namespace scenes
