#include "components/press_cap.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/idle_motion.h"
#include "platform/render/mesh_renderer.h"

namespace {

glm::vec4 html_colour(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

}  // namespace

const glm::vec4 PressCap::kEnterBright = html_colour(0x25cc35);
const glm::vec4 PressCap::kEnterDark = html_colour(0x207328);

void PressCap::start() { Interactable = !Enter; }

PressCap* PressCap::typed(engine::Engine& engine) {
  engine::Keyboard& keyboard = engine.keyboard();
  const std::optional<engine::KeyCode> key = keyboard.key();
  if (!key) return nullptr;
  const std::optional<int> digit = engine::key_digit(*key);
  const bool enter = key == engine::KeyCode::Enter || key == engine::KeyCode::Space;
  const bool esc = key == engine::KeyCode::Backspace;
  if (!digit && !enter && !esc) return nullptr;
  for (PressCap* cap : engine.find_all<PressCap>()) {
    if (!cap->game_object().active_in_hierarchy()) continue;
    // A key that is both Enter and Esc acts as Enter.
    const bool match = enter ? cap->Enter : esc ? cap->Esc && !cap->Enter : !cap->Enter && !cap->Esc && cap->keyValue == *digit;
    if (!match) continue;
    keyboard.take(*key);
    // Typed as it would be tapped: a key that takes it squashes (drawn only).
    if (cap->Interactable) engine::squash(cap->game_object(), engine.time());
    return cap;
  }
  return nullptr;
}

bool PressCap::digit_past_last_slot(int& slotIndex, int lastSlot) const {
  if (Enter || Esc || slotIndex <= lastSlot) return false;
  slotIndex = lastSlot;
  return true;
}

void PressCap::update() {
  if (!Enter) return;
  auto* renderer = game_object().get<engine::MeshRenderer>();
  if (!renderer || !renderer->material) return;
  const glm::vec4 colour = Interactable ? kEnterBright : kEnterDark;
  // Written only on a change, so the renderer does not see a new material every frame.
  if (renderer->material->color() != colour) renderer->material->set_color(colour);
}
