#include <algorithm>
#include <glm/glm.hpp>
#include <set>
#include <string>

#include "app/bots/bots.h"
#include "levels/cash/money_collector.h"
#include "platform/render/camera.h"
#include "platform/ui/graphic.h"

namespace bankday {
namespace {

// Where a world point on the table shows on the screen.
std::optional<glm::vec2> on_screen(const engine::Engine& game, glm::vec3 world) {
  engine::Camera* camera = engine::Camera::main(game);
  if (!camera) return std::nullopt;
  world.y = 1.0f;  // the table top, which the vacuum follows
  const glm::vec3 s = camera->world_to_screen(world);
  return glm::vec2(s.x, s.y);
}

// The coin types offered, from the buttons' names ("CollectorUI_OnClick:Gold").
std::vector<std::string> offered_types(BotContext& ctx) {
  std::vector<std::string> types;
  for (engine::GameObject* b : ctx.visible_matching("CollectorUI_OnClick:*")) types.push_back(b->name.substr(b->name.find(':') + 1));
  return types;
}

// Coins of a type still lying on the table (not in the glass), nearest the
// given table point first.
engine::GameObject* nearest_loose_coin(BotContext& ctx, const std::string& type, glm::vec3 near) {
  engine::GameObject* best = nullptr;
  float best_distance = 1e9f;
  for (engine::GameObject* c : ctx.visible_matching("Coin" + type)) {
    const glm::vec3 at = c->transform().position();
    if (at.y > 1.35f) continue;
    const float d = glm::distance(glm::vec2(at.x, at.z), glm::vec2(near.x, near.z));
    if (d < best_distance) {
      best_distance = d;
      best = c;
    }
  }
  return best;
}

bool glowing(BotContext& ctx) { return !ctx.visible_matching("Glow").empty(); }

// Whether the type's button shows itself chosen.
bool picked(BotContext& ctx, const std::string& button) {
  const engine::GameObject* b = ctx.find_visible(button);
  const auto* section = b ? b->get<Coin_UISection>() : nullptr;
  const auto* image = b ? b->get<engine::Image>() : nullptr;
  return section && image && image->sprite == section->UI_enabled;
}

}  // namespace

BotTask play_money_collector(BotContext& ctx) {
  std::optional<glm::vec2> start;
  co_await ctx.until([&] { return ctx.is_visible("InitGame") && (start = ctx.screen_of(*ctx.find_visible("InitGame"))); },
                     "the START control to be on the screen");
  co_await ctx.press(*start);
  co_await ctx.release(*start);

  std::set<std::string> poured;
  while (!ctx.is_visible("NextLevel")) {
    std::string type;
    for (const std::string& t : offered_types(ctx)) {
      if (!poured.count(t)) {
        type = t;
        break;
      }
    }
    if (type.empty()) {
      co_await ctx.until([&ctx] { return ctx.is_visible("NextLevel"); }, "the next-level panel after the last load");
      break;
    }

    // Choose the type on its button, until the button shows it chosen; a
    // clumsy hand first chooses another type (the vacuum is empty: no harm).
    const std::string button = "CollectorUI_OnClick:" + type;
    if (ctx.clumsy()) {
      const std::vector<std::string> types = offered_types(ctx);
      const auto other = std::find_if(types.begin(), types.end(), [&](const std::string& t) { return t != type; });
      if (other != types.end()) {
        co_await ctx.tap_when_visible("CollectorUI_OnClick:" + *other, "the " + *other + " button to be on the screen", 0.0, true);
      }
    }
    for (int attempt = 0; attempt < 8 && !picked(ctx, button); ++attempt) {
      co_await ctx.tap_when_visible(button, "the " + type + " button to be on the screen", 0.0, true);
      co_await ctx.frames(2, "the " + type + " button to show it is chosen");
    }
    co_await ctx.until([&] { return picked(ctx, button); }, "the " + type + " button to show it is chosen");

    // Sweep the vacuum over the heap, coin by coin, until its plate glows.
    engine::GameObject* heap = ctx.find_visible("StartPlate" + type);
    engine::GameObject* target = ctx.find_visible("TargetPlate" + type);
    if (!heap || !target) {
      co_await ctx.until([] { return false; }, "the " + type + " plates to be on the table");
      co_return;
    }
    glm::vec3 finger = heap->transform().position();
    auto first = on_screen(ctx.engine(), finger);
    co_await ctx.press(*first);
    // A clumsy hand lifts once mid-sweep and puts the finger down again.
    bool lift = ctx.clumsy();
    while (!glowing(ctx)) {
      engine::GameObject* coin = nearest_loose_coin(ctx, type, finger);
      if (!coin) {
        co_await ctx.until([&ctx] { return glowing(ctx); }, "the vacuum to be full of " + type);
        break;
      }
      const glm::vec3 goal = coin->transform().position();
      // Glide there in short steps, as a finger would.
      const int steps = std::max(1, static_cast<int>(glm::distance(finger, goal) / 0.12f));
      const glm::vec3 from = finger;
      for (int i = 1; i <= steps && !glowing(ctx); ++i) {
        finger = glm::mix(from, goal, static_cast<float>(i) / static_cast<float>(steps));
        if (auto p = on_screen(ctx.engine(), finger)) co_await ctx.move(*p);
      }
      if (lift) {
        lift = false;
        const glm::vec2 p = on_screen(ctx.engine(), finger).value_or(glm::vec2(0.0f));
        co_await ctx.release(p);
        co_await ctx.frames(3, "the finger to be off the screen");
        co_await ctx.press(p);
      }
      co_await ctx.frames(2, "the coin to be drawn in");
    }

    // Carry the full vacuum onto its plate and hold it there while it pours.
    const glm::vec3 goal = target->transform().position();
    const glm::vec3 from = finger;
    const int steps = std::max(1, static_cast<int>(glm::distance(from, goal) / 0.12f));
    for (int i = 1; i <= steps; ++i) {
      finger = glm::mix(from, goal, static_cast<float>(i) / static_cast<float>(steps));
      if (auto p = on_screen(ctx.engine(), finger)) co_await ctx.move(*p);
    }
    co_await ctx.until([&ctx] { return !glowing(ctx); }, "the " + type + " plate to take the load");
    co_await ctx.seconds(3.6, "the load to pour out");
    co_await ctx.release(*on_screen(ctx.engine(), finger));
    poured.insert(type);
  }

  co_await ctx.move_on_from_panel();
}

}  // namespace bankday
