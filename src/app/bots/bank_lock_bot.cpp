#include <glm/glm.hpp>
#include <limits>

#include "app/bot.h"
#include "platform/render/camera.h"

namespace bankday {
namespace {

// The digit a wheel shows: of its rim's digits, the one nearest the camera.
int digit_shown(BotContext& ctx, int wheel) {
  engine::GameObject* mount = ctx.find_visible("gearDigits[" + std::to_string(wheel) + "]");
  engine::Camera* camera = engine::Camera::main(ctx.engine());
  if (!mount || !camera) return -1;
  const glm::vec3 eye = camera->game_object().transform().position();
  int best = -1;
  float nearest = std::numeric_limits<float>::max();
  for (int k = 0; k < 10; ++k) {
    engine::GameObject* digit = ctx.find_visible_under(*mount, "Digit" + std::to_string(k));
    if (!digit) continue;
    const float d = glm::distance(digit->transform().position(), eye);
    if (d < nearest) {
      nearest = d;
      best = k;
    }
  }
  return best;
}

// The code written on the note: "Code = 1234".
std::string code_on_note(BotContext& ctx) {
  const std::string text = ctx.text_of("passCode");
  const std::string prefix = "Code = ";
  return text.rfind(prefix, 0) == 0 && text.size() == prefix.size() + 4 ? text.substr(prefix.size()) : "";
}

// Turns the wheels until the door reads Press: a stray tap may turn a wheel
// set before.
BotTask dial(BotContext& ctx, std::string code) {
  for (int round = 0; round < 4 && ctx.text_of("doorText") != "Press"; ++round) {
    for (int wheel = 0; wheel < 4; ++wheel) {
      const int target = code[static_cast<size_t>(wheel)] - '0';
      const std::string index = std::to_string(wheel) + "]";
      // A clumsy hand turns it the wrong way first, where it can.
      if (ctx.clumsy()) {
        const int shown = digit_shown(ctx, wheel);
        const std::string wrong = (shown < target ? "DownArrow[" : "UpArrow[") + index;
        if (shown != target && shown > 0 && shown < 9) co_await ctx.tap_when_visible(wrong, "the arrow " + wrong, 0.0, true);
      }
      // Never more taps than twice the wheel's digits: a wheel that does not turn fails the step.
      for (int taps = 0;; ++taps) {
        const int shown = digit_shown(ctx, wheel);
        if (shown == target) break;
        if (taps > 20 || shown < 0) {
          co_await ctx.until([] { return false; }, "wheel " + std::to_string(wheel) + " to turn to " + std::to_string(target));
        }
        const std::string arrow = (shown < target ? "UpArrow[" : "DownArrow[") + index;
        co_await ctx.tap_when_visible(arrow, "the arrow " + arrow + " to be on the screen", 0.0, true);
      }
    }
    co_await ctx.until([&ctx, until = ctx.engine().time() + 1.0] { return ctx.text_of("doorText") == "Press" || ctx.engine().time() > until; },
                       "the door to read Press");
  }
  co_await ctx.until([&ctx] { return ctx.text_of("doorText") == "Press"; }, "the door to read Press");
}

}  // namespace

BotTask play_bank_lock(BotContext& ctx) {
  co_await ctx.tap_when_visible("Begin_Unlocking", "the START control to be on the screen");
  // A clumsy hand taps an arrow while the camera moves in; the dialling below mends what it turned.
  if (ctx.clumsy()) co_await ctx.tap_when_visible("UpArrow[0]", "the arrows to be on the screen", 0.0, true);
  co_await ctx.seconds(1.6, "the camera to move in to the lock");
  std::string code;
  co_await ctx.until([&] { return !(code = code_on_note(ctx)).empty(); }, "the code to be written on the note");

  // A wheel turned away locks the door again: then it is dialled once more.
  for (int attempt = 0; attempt < 3; ++attempt) {
    co_await ctx.run(dial(ctx, code), "the wheels to show the code");
    co_await ctx.tap_when_visible("Door", "the vault door to be on the screen");
    if (ctx.text_of("doorText") != "LOCKED") break;
  }
  co_await ctx.move_on_from_panel();
}

}  // namespace bankday
