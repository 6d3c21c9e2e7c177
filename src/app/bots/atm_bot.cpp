#include <glm/glm.hpp>
#include <string>

#include "app/bots/bots.h"
#include "components/press_cap.h"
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
  const engine::GameObject* key = ctx.find_visible("Enter_keyCap");
  const auto* renderer = key ? key->get<engine::MeshRenderer>() : nullptr;
  return renderer && renderer->material && renderer->material->color() == PressCap::kEnterBright;
}

}  // namespace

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

BotTask play_atm(BotContext& ctx) {
  std::optional<glm::vec2> at;
  co_await ctx.on_screen("BeginATM", at);
  co_await ctx.press(*at);
  co_await ctx.release(*at);

  // Read the PIN off the machine's screen and type it.
  std::string pin;
  co_await ctx.until([&] { return !(pin = trailing_digits(ctx.text_of("pinCode"), 4)).empty(); },
                     "the PIN to show on the screen");
  for (char digit : pin) {
    co_await ctx.on_screen(std::string("Key") + digit, at);
    co_await ctx.press(*at);
    co_await ctx.release(*at);
  }
  co_await ctx.until([&] { return enter_bright(ctx); }, "ENTER to light up after the PIN");
  // The first tap after the fourth digit only steps the cursor back; the second confirms.
  for (int tap = 0; tap < 2; ++tap) {
    co_await ctx.on_screen("Enter_keyCap", at);
    co_await ctx.press(*at);
    co_await ctx.release(*at);
  }

  // Sign the check with one stroke along its line.
  co_await ctx.visible("drawer");
  co_await ctx.seconds(0.2, "the check to settle");
  for (int attempt = 0; attempt < 8 && ctx.is_visible("drawer"); ++attempt) {
    std::vector<glm::vec2> stroke;
    co_await ctx.until([&] { return !(stroke = signing_stroke(ctx, attempt)).empty(); }, "the signature line");
    co_await ctx.press(stroke.front());
    for (size_t i = 1; i < stroke.size(); ++i) co_await ctx.move(stroke[i]);
    co_await ctx.release(stroke.back());
    co_await ctx.gone_or_frames("drawer", 20, "the signature to be judged");
  }

  // Type the amount written on the check and confirm it.
  std::string amount;
  co_await ctx.until(
      [&] { return ctx.is_visible("Screen2") && !(amount = trailing_digits(ctx.text_of("pinCode2"), 3)).empty(); },
      "the amount screen to ask for the check's amount");
  for (char digit : amount) {
    co_await ctx.on_screen(std::string("Key") + digit, at);
    co_await ctx.press(*at);
    co_await ctx.release(*at);
  }
  co_await ctx.until([&] { return enter_bright(ctx); }, "ENTER to light up after the amount");
  co_await ctx.on_screen("Enter_keyCap", at);
  co_await ctx.press(*at);
  co_await ctx.release(*at);

  co_await ctx.move_on_from_panel();
}

}  // namespace bankday
