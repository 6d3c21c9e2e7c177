#include <string>
#include <vector>

#include "app/bots/bots.h"
#include "app/screen_point.h"
#include "levels/cash/money_counter.h"
#include "platform/render/mesh_renderer.h"

namespace bankday {
namespace {

// The lamp beside the machine's button is green while it takes a press.
bool lamp_green(BotContext& ctx) {
  const auto* r = ctx.visible_component<engine::MeshRenderer>("ReadyLamp");
  if (!r || !r->material) return false;
  const glm::vec4 c = r->material->color();
  return c.g > 0.6f && c.r < 0.4f;
}

// A counted bundle out on the table, not yet sent to its basket (a stray
// press on the button may have counted it while the last one was on its way).
bool bundle_waiting(BotContext& ctx) {
  const auto* manager = ctx.visible_component<MoneyCounter_GameManager>("MoneyCounter_GameManager");
  return manager && manager->bundleWaiting;
}

std::optional<glm::vec2> where(BotContext& ctx, const std::string& name) {
  const engine::GameObject* o = ctx.find_visible(name);
  return o ? ctx.screen_of(*o) : std::nullopt;
}

}  // namespace

BotTask play_money_counter(BotContext& ctx) {
  std::optional<glm::vec2> start;
  co_await ctx.until([&] { return (start = where(ctx, "BeginATM")).has_value(); }, "the START control to be on the screen");
  co_await ctx.press(*start);
  co_await ctx.release(*start);

  // Stray taps on a basket can finish rounds early, and a clumsy tap can miss
  // the right basket and leave the round's bundle waiting on the table: the
  // panel ends the rounds, not their count.
  for (int round = 1; round <= 8 && !ctx.is_visible("NextLevel"); ++round) {
    co_await ctx.until([&ctx] { return lamp_green(ctx) || bundle_waiting(ctx) || ctx.is_visible("NextLevel"); },
                       "the machine's lamp to turn green, round " + std::to_string(round));
    if (ctx.is_visible("NextLevel")) break;
    size_t bundles_before = ctx.visible_matching("Money_Collectable").size();
    if (!bundle_waiting(ctx)) {
      std::optional<glm::vec2> button;
      co_await ctx.until([&] { return (button = where(ctx, "Button")).has_value(); }, "the machine's button to be on the screen");
      co_await ctx.press(*button);
      co_await ctx.release(*button);
    } else {
      --bundles_before;  // the waiting one is the round's
    }

    // Read the stamp on the bundle that comes out.
    std::string stamp;
    co_await ctx.until(
        [&] {
          if (ctx.is_visible("NextLevel")) return true;
          auto bundles = ctx.visible_matching("Money_Collectable");
          if (bundles.size() <= bundles_before) return false;
          engine::Transform* sticker = bundles.back()->transform().find_child("sticker");
          stamp = sticker ? shown_text(sticker->game_object()).value_or("") : "";
          return !stamp.empty();
        },
        "the round's bundle to come out with its stamp");
    if (ctx.is_visible("NextLevel")) break;

    // Tap the basket whose number is the stamp's; a clumsy hand taps another
    // first (it shakes, and the bundle waits for the right one).
    const std::vector<bool> taps = ctx.clumsy() ? std::vector<bool>{true, false} : std::vector<bool>{false};
    for (const bool wrong : taps) {
      std::optional<glm::vec2> basket;
      const std::string which = (wrong ? "a basket not numbered " : "a basket numbered ") + stamp;
      co_await ctx.until(
          [&] {
            for (engine::GameObject* label : ctx.visible_matching("roundValue*")) {
              if ((shown_text(*label).value_or("") == stamp) == wrong) continue;
              engine::Transform* holder = label->transform().parent();
              if (holder && (basket = ctx.screen_of(holder->game_object()))) return true;
            }
            return false;
          },
          which);
      co_await ctx.press(*basket);
      co_await ctx.release(*basket);
    }
  }

  co_await ctx.move_on_from_panel();
}

}  // namespace bankday
