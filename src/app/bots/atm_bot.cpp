#include <glm/glm.hpp>
#include <string>

#include "app/bots/bots.h"
#include "components/press_cap.h"
#include "levels/teller/atm.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace bankday {
namespace {

// The digits at the end of a label ("PIN : 4821" -> "4821"), when there are `count`.
std::string trailing_digits(const std::string& text, size_t count) {
  size_t start = text.size();
  while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
  std::string digits = text.substr(start);
  return digits.size() == count ? digits : std::string();
}

// Whether the Enter key shows its bright colour.
bool enter_bright(BotContext& ctx) {
  const auto* renderer = ctx.visible_component<engine::MeshRenderer>("Enter_keyCap");
  return renderer && renderer->material && renderer->material->color() == PressCap::kEnterBright;
}

// The amount was taken and the level pays out.
bool paid_out(BotContext& ctx) {
  const auto* level = ctx.visible_component<ATM_GameManager>("ATM_GameManager");
  return level && level->level_finished();
}

// Types `digits` until ENTER lights: a clumsy hand first types a wrong digit
// and clears it with ESC; whatever went astray is cleared and typed again.
BotTask type_until_enter_lights(BotContext& ctx, std::string digits) {
  for (int attempt = 0; attempt < 8 && !enter_bright(ctx); ++attempt) {
    if (ctx.clumsy() && attempt == 0) co_await ctx.tap_when_visible(wrong_first_key(digits), "a wrong key to be on the screen", 0.0, true);
    if (ctx.clumsy() || attempt > 0) co_await ctx.tap_when_visible("Esc", "the ESC key to be on the screen", 0.0, true);
    for (char digit : digits) {
      co_await ctx.tap_when_visible(std::string("Key") + digit, std::string("the key ") + digit + " to be on the screen", 0.0, true);
    }
    co_await ctx.until([&ctx, until = ctx.engine().time() + 0.5] { return enter_bright(ctx) || ctx.engine().time() > until; },
                       "ENTER to light up");
  }
}

}  // namespace

std::string wrong_first_key(const std::string& digits) {
  const int first = digits.empty() ? 0 : digits[0] - '0';
  return "Key" + std::to_string((first + 1) % 10);
}

// Points along the signature line of the visible signing area, left to
// right, a finger's stroke across it.
std::vector<glm::vec2> signature_stroke(BotContext& ctx, int steps, float reach) {
  std::vector<glm::vec2> points;
  const engine::GameObject* line = ctx.find_visible("GuideLine");
  const engine::Camera* camera = engine::Camera::main(ctx.engine());
  if (!line || !camera) return points;
  for (int i = 0; i <= steps; ++i) {
    const float u = -0.5f + reach * static_cast<float>(i) / static_cast<float>(steps);
    points.emplace_back(camera->world_to_screen(line->transform().transform_point({u, 0.0f, 0.0f})));
  }
  return points;
}

std::vector<glm::vec2> signing_stroke(BotContext& ctx, int attempt) {
  const bool early = ctx.clumsy() && attempt == 0;
  return signature_stroke(ctx, ctx.stroke_steps(30), early ? 0.3f : 1.0f);
}

BotTask sign_until_taken(BotContext& ctx, std::string area, std::string what) {
  co_await ctx.seconds(0.2, what + " to settle");
  for (int attempt = 0; attempt < 8 && ctx.is_visible(area); ++attempt) {
    std::vector<glm::vec2> stroke;
    co_await ctx.until([&] { return !(stroke = signing_stroke(ctx, attempt)).empty(); }, what + "'s signature line");
    co_await ctx.press(stroke.front());
    for (size_t i = 1; i < stroke.size(); ++i) co_await ctx.move(stroke[i]);
    co_await ctx.release(stroke.back());
    co_await ctx.gone_or_frames(area, 20, what + "'s signature to be judged");
  }
  co_await ctx.until([&] { return !ctx.is_visible(area); }, what + " to be signed");
}

BotTask play_atm(BotContext& ctx) {
  std::optional<glm::vec2> at;
  co_await ctx.on_screen("BeginATM", at);
  co_await ctx.press(*at);
  co_await ctx.release(*at);
  // A clumsy hand taps a key while the card goes in (it types nothing yet).
  if (ctx.clumsy()) co_await ctx.tap_when_visible("Key5", "the keypad to be on the screen", 0.0, true);

  // Read the PIN off the machine's screen and type it.
  std::string pin;
  co_await ctx.until([&] { return !(pin = trailing_digits(ctx.text_of("pinCode"), 4)).empty(); },
                     "the PIN to show on the screen");
  co_await ctx.run(type_until_enter_lights(ctx, pin), "the PIN typed and ENTER lit");
  co_await ctx.until([&] { return enter_bright(ctx); }, "ENTER to light up after the PIN");
  // A second tap on ENTER does nothing once the PIN is passed.
  for (int tap = 0; tap < 2; ++tap) {
    co_await ctx.on_screen("Enter_keyCap", at);
    co_await ctx.press(*at);
    co_await ctx.release(*at);
  }

  // Sign the check with one stroke along its line.
  co_await ctx.visible("drawer");
  co_await ctx.run(sign_until_taken(ctx, "drawer", "the check"), "the check signed");

  // Type the amount written on the check and confirm it.
  std::string amount;
  co_await ctx.until(
      [&] { return ctx.is_visible("Screen2") && !(amount = trailing_digits(ctx.text_of("pinCode2"), 3)).empty(); },
      "the amount screen to ask for the check's amount");
  co_await ctx.run(type_until_enter_lights(ctx, amount), "the amount typed and ENTER lit");
  co_await ctx.until([&] { return enter_bright(ctx); }, "ENTER to light up after the amount");
  // A clumsy tap may miss ENTER: it taps again until the machine pays out.
  for (int tap = 0; tap < 4 && !paid_out(ctx); ++tap) {
    co_await ctx.on_screen("Enter_keyCap", at);
    co_await ctx.press(*at);
    co_await ctx.release(*at);
  }

  co_await ctx.move_on_from_panel();
}

}  // namespace bankday
