#include "scenes/keypad.h"

#include <algorithm>
#include <memory>
#include <string>

#include "components/press_cap.h"
#include "frame/game_layers.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "scenes/kit.h"

namespace scenes {

using namespace kit;
using engine::GameObject;

namespace {

constexpr glm::vec4 kKey = hex("#e7eaef");
constexpr glm::vec4 kEsc = hex("#d9534f");

GameObject& key(engine::Engine& e, GameObject& pad, std::string name, std::string caption, glm::vec3 at,
                const KeypadLayout& layout, glm::vec4 colour, int value, bool esc, bool enter) {
  const glm::vec3 size = layout.key_size;
  GameObject& k = primitive(e, std::move(name), engine::Mesh::Box, at, size, colour, &pad);
  k.layer = game_layers::Keypad;
  // The key takes the whole of its place in the grid: a fingertip between
  // two caps lands on the nearer.
  k.add<engine::BoxCollider>(glm::vec3(layout.pitch.x / size.x, layout.pitch.y / size.y, 1.0f));
  squash_on_press(k, {0, 0, 1});  // pressed into the pad
  auto& cap = k.add<PressCap>();
  cap.keyValue = value;
  cap.Esc = esc;
  cap.Enter = enter;
  const bool word = enter || esc;
  // A word (ESC, ENTER) as tall as fits across the cap: five capitals run
  // about three times their height.
  const float height = word ? std::min(size.y * 0.48f, size.x * 0.3f) : size.y * 0.67f;
  GameObject& label = label3d(e, "Label", std::move(caption), {0, 0, -0.52f}, height,
                              word ? palette::paper : palette::ink, &k);
  // Its caption reads at the key's size: a mark on the key covers both.
  label.transform().local_scale = 1.0f / size;

  auto& animator = k.add<engine::Animator>();
  animator.add_state("Idle", std::make_shared<engine::AnimationClip>("Idle", 0.0f));
  for (const char* state : {"Press", "Esc", "Enter"}) {
    auto clip = std::make_shared<engine::AnimationClip>(state, 0.18f);
    clip->position("", {{0.0f, at}, {0.06f, at + glm::vec3(0, 0, size.z * 0.6f)}, {0.18f, at}});
    animator.add_state(state, clip);
    animator.add_transition({.from = state, .to = "Idle", .has_exit_time = true});
  }
  return k;
}

}  // namespace

Keypad keypad(engine::Engine& e, GameObject& parent, const KeypadLayout& layout) {
  auto at = [&layout](int row, int col) {
    return layout.first_key + glm::vec3(layout.pitch.x * static_cast<float>(col), -layout.pitch.y * static_cast<float>(row), 0);
  };
  Keypad pad;
  for (int d = 1; d <= 9; ++d) {
    pad.digits[static_cast<size_t>(d)] = &key(e, parent, "Key" + std::to_string(d), std::to_string(d),
                                              at((d - 1) / 3, (d - 1) % 3), layout, kKey, d, false, false);
  }
  pad.esc = &key(e, parent, "Esc", "ESC", at(3, 0), layout, kEsc, 0, true, false);
  pad.digits[0] = &key(e, parent, "Key0", "0", at(3, 1), layout, kKey, 0, false, false);
  pad.enter = &key(e, parent, "Enter_keyCap", "ENTER", at(3, 2), layout, PressCap::kEnterDark, 0, false, true);
  return pad;
}

}  // namespace scenes
