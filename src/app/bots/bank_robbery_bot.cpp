#include <glm/glm.hpp>
#include <limits>

#include "app/bot.h"

namespace bankday {
namespace {

// The alarm button's cap under the "TAP!" marker: the one nearest to it on the screen.
engine::GameObject* cap_under_marker(BotContext& ctx) {
  engine::GameObject* marker = ctx.find_visible("LitMarker");
  auto at = marker ? ctx.screen_of(*marker) : std::nullopt;
  if (!at) return nullptr;
  engine::GameObject* best = nullptr;
  float best_distance = std::numeric_limits<float>::max();
  for (engine::GameObject* button : ctx.visible_matching("SOS_Buttons*")) {
    engine::Transform* cap = button->transform().find_child("Backcolor");
    auto seen = cap ? ctx.screen_of(cap->game_object()) : std::nullopt;
    if (!seen) continue;
    if (const float d = glm::distance(*seen, *at); d < best_distance) {
      best_distance = d;
      best = &cap->game_object();
    }
  }
  return best;
}

}  // namespace

// Wait until the robber looks away and a button lights, then tap it; after
// the third alarm the police come and the next-level panel shows.
BotTask play_bank_robbery(BotContext& ctx) {
  co_await ctx.tap_when_visible("InitGame", "the START control to be on the screen");
  co_await ctx.visible("maskedTheif");
  // A clumsy hand first presses an alarm that is not lit: it buzzes, shakes and sends nothing.
  if (ctx.clumsy() && !ctx.is_visible("LitMarker")) {
    std::optional<glm::vec2> dark;
    for (engine::GameObject* button : ctx.visible_matching("SOS_Buttons*")) {
      engine::Transform* cap = button->transform().find_child("Backcolor");
      if (cap && (dark = ctx.screen_of(cap->game_object()))) break;
    }
    if (dark) {
      co_await ctx.press(*dark);
      co_await ctx.release(*dark);
    }
  }

  while (!ctx.is_visible("NextLevel")) {
    co_await ctx.until([&ctx] { return ctx.is_visible("NextLevel") || ctx.is_visible("LitMarker"); },
                       "a lit alarm button while the robber looks away");
    if (ctx.is_visible("NextLevel")) break;
    engine::GameObject* cap = cap_under_marker(ctx);
    auto at = cap ? ctx.screen_of(*cap) : std::nullopt;
    if (!at) {
      co_await ctx.frames(1);
      continue;
    }
    co_await ctx.press(*at);
    co_await ctx.release(*at);
    co_await ctx.until([&ctx] { return !ctx.is_visible("LitMarker"); }, "the alarm to be sent");
  }

  co_await ctx.move_on_from_panel();
}

}  // namespace bankday
