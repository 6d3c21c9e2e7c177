/*
 * Keeps a random run of consecutive dots, connects those the pointer crosses and finishes the
 * level once the whole run is connected. The level manager trims the grid in level_start and holds
 * the list of connected dots. PatternConnect samples the pointer's path and hands each newly
 * reached dot to the manager, then has the dot's PatternButton take the colour. Both sides share
 * complete(): level_update ends the level on it, and judge_slide answers the player on it.
 */
#include "levels/security/sms_hack.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/core/answer.h"
#include "platform/core/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_input.h"

namespace {

constexpr const char* kPatternTag = "Pattern";
// Pixels between the points tested along a slide, so a quick finger does not
// skip a dot it crossed between two frames.
constexpr float kSlideSampleStep = 6.0f;

// Climbs from each element under the point through its parents, so a press on an image inside a
// button still counts as a press on that button.
bool on_button(engine::Engine& e, glm::vec2 at) {
  for (engine::GameObject* o : engine::ui_elements_at(e, at)) {
    for (engine::Transform* t = &o->transform(); t; t = t->parent()) {
      if (t->game_object().get<engine::Button>()) return true;
    }
  }
  return false;
}

}  // namespace

// ------------------------------------------------------------------ SmsHack_LevelManager

void SmsHack_LevelManager::required(engine::RequiredFields& fields) const {
  RewardingLevel::required(fields);
  fields.refs("Pattern", Pattern);
}

void SmsHack_LevelManager::level_start() {
  const int dots = static_cast<int>(Pattern.size());
  // The run length first, then a first index where the whole run of L + 1
  // dots fits, so the pattern can always be unlocked.
  requiredCount = std::min(engine().random().range(kShortestRun, kLongestRun + 1), std::max(dots - 1, 0));
  // The upper bound is exclusive. With 9 dots and requiredCount 4 the start is 0 to 4, so the end
  // is at most 8, the last index; the run then holds 5 dots, and complete() needs 5 connections.
  randomDestroyStartCall = engine().random().range(0, dots - requiredCount);
  randomDestroyEndCall = randomDestroyStartCall + requiredCount;
  OnStartPatternsMiniGame();
}

void SmsHack_LevelManager::OnStartPatternsMiniGame() {
  if (!Init) return;
  for (size_t i = 0; i < Pattern.size(); ++i) {
    const int index = static_cast<int>(i);
    if (index >= randomDestroyStartCall && index <= randomDestroyEndCall) continue;
    if (engine::GameObject* dot = Pattern[i].get()) engine().destroy(*dot);
  }
  Init = false;
}

void SmsHack_LevelManager::ConnectPatterns(engine::GameObject& pattern) {
  // Enlisted is what stops connect_at from adding the same dot again; complete() counts entries,
  // so a duplicate would open the phone a dot early.
  if (auto* button = pattern.get<PatternButton>()) button->Enlisted = true;
  Connections.emplace_back(pattern);
}

void SmsHack_LevelManager::level_update() {
  if (complete() && !unlocked) unlocked = true;
  if (unlocked) FinishLevel();
}

// ------------------------------------------------------------------ PatternButton

void PatternButton::start() {
  backColor = game_object().get<engine::Image>();
  engine::Transform* first = transform().child(0);
  iconColor = first ? first->game_object().get<engine::Image>() : nullptr;
}

void PatternButton::OnConnectingButton(glm::vec4 connectedColor) {
  if (engine::Image* back = backColor.get()) back->color = connectedColor;
  if (engine::Image* icon = iconColor.get()) icon->color = connectedColor;
}

// ------------------------------------------------------------------ PatternConnect

std::vector<engine::GameObject*> PatternConnect::GetEventSystemRaycastResults(engine::Engine& e) {
  return engine::ui_elements_at(e, e.pointer().position());
}

bool PatternConnect::IsPointerOverUIElement() { return IsPointerOverUIElement(GetEventSystemRaycastResults(engine())); }

// HoveredObj is replaced only by another dot, so over other elements it still names the last one
// and the result stays true. connect_at relies on Enlisted to ignore that old dot.
bool PatternConnect::IsPointerOverUIElement(const std::vector<engine::GameObject*>& results) {
  if (results.empty()) return false;
  if (results.front()->tag == kPatternTag) HoveredObj = results.front();
  return static_cast<bool>(HoveredObj);
}

void PatternConnect::connect_at(const std::vector<engine::UiDrawItem>& ui, glm::vec2 screen) {
  if (!IsPointerOverUIElement(engine::ui_elements_at(ui, screen))) return;
  engine::GameObject* hovered = HoveredObj.get();
  PatternButton* button = hovered->get<PatternButton>();
  if (!button || button->Enlisted) return;
  if (SmsHack_LevelManager* manager = GetLevelManager.get()) manager->ConnectPatterns(*hovered);
  button->OnConnectingButton(connectedColor);
  ++connected_in_slide_;
  last_connected_ = hovered;
}

void PatternConnect::judge_slide() {
  const engine::Pointer& pointer = engine().pointer();
  const SmsHack_LevelManager* manager = GetLevelManager.get();
  if (!manager) return;
  engine::GameObject* dot = last_connected_.get();
  // Tested before the release, so the slide that completes the run gets this answer alone and not
  // a second one when the finger lifts.
  if (manager->complete()) {
    // The phone opens (a mouse passing over the dots opens it too).
    if (!unlock_answered_) engine::answer(engine(), engine::Answer::accepted(dot).still(), this);
    unlock_answered_ = true;
    sliding_ = false;
    return;
  }
  if (!sliding_ || pointer.held()) return;
  if (connected_in_slide_ > 0) engine::answer(engine(), engine::Answer::accepted(dot).sounding(engine::Cue::Key).still(), this);
  else engine::answer(engine(), engine::Answer::ignored().still(), this);  // a slide over no dot
  sliding_ = false;
}

void PatternConnect::start() { inherited_position_ = engine().pointer().position(); }

void PatternConnect::update() {
  const engine::Pointer& pointer = engine().pointer();
  if (!pointer_in_level_) {
    if (!pointer.pressed() && !pointer.held() && pointer.position() == inherited_position_) return;
    pointer_in_level_ = true;
  }
  const SmsHack_LevelManager* manager = GetLevelManager.get();
  // Comes before the sampling, so a dot under the press itself counts for this slide; judge_slide
  // runs last, so dots reached in the release frame count too.
  if (pointer.pressed() && manager && !manager->complete() && !on_button(engine(), pointer.position())) {
    sliding_ = true;
    connected_in_slide_ = 0;
  }
  const std::vector<engine::UiDrawItem> ui = engine::ui_draw_list(engine());
  const std::vector<glm::vec2>& path = pointer.path();
  if (path.size() < 2) {
    connect_at(ui, pointer.position());
  } else {
    connect_at(ui, path.front());
    for (size_t i = 1; i < path.size(); ++i) {
      const glm::vec2 from = path[i - 1], to = path[i];
      // A 20 pixel segment gives ceil(20 / 6) = 4 steps of 5 pixels. The loop starts at 1 because
      // the segment's start was already tested, and the minimum of 1 avoids dividing by zero when
      // both ends coincide.
      const int steps = std::max(1, static_cast<int>(std::ceil(glm::distance(from, to) / kSlideSampleStep)));
      for (int s = 1; s <= steps; ++s) {
        connect_at(ui, glm::mix(from, to, static_cast<float>(s) / static_cast<float>(steps)));
      }
    }
  }
  judge_slide();
}
