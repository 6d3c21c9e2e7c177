#include <glm/glm.hpp>
#include <limits>
#include <utility>

#include "app/bot.h"
#include "levels/cash/money_sorting.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace bankday {
namespace {

// The colour a player sees on an object: its renderer's material colour.
std::optional<glm::vec4> seen_colour(const engine::GameObject& o) {
  if (auto* r = o.get<engine::MeshRenderer>(); r && r->material) return r->material->color();
  return std::nullopt;
}

// The tray whose colour is closest to the note's, or with `wrong` the farthest.
engine::GameObject* matching_tray(BotContext& ctx, const engine::GameObject& note, bool wrong = false) {
  auto note_colour = seen_colour(note);
  if (!note_colour) return nullptr;
  engine::GameObject* best = nullptr;
  float best_distance = std::numeric_limits<float>::max();
  for (engine::GameObject* tray : ctx.visible_matching("Tray*")) {
    engine::Transform* base = tray->transform().find_child("Base");
    auto tray_colour = base ? seen_colour(base->game_object()) : std::nullopt;
    if (!tray_colour) continue;
    const float d = glm::distance(glm::vec3(*tray_colour), glm::vec3(*note_colour)) * (wrong ? -1.0f : 1.0f);
    if (d < best_distance) {
      best_distance = d;
      best = tray;
    }
  }
  return best;
}

// Screen points that carry a note at hand height from where it lies to over
// the tray, in steps short enough in the world that the finger stays on it.
std::vector<glm::vec2> carry_path(const engine::GameObject& note, const engine::GameObject& tray, float height) {
  std::vector<glm::vec2> path;
  engine::Camera* camera = engine::Camera::main(note.engine());
  if (!camera) return path;
  glm::vec3 from = note.transform().position(), to = tray.transform().position();
  from.y = to.y = height;
  const int steps = std::max(1, static_cast<int>(glm::distance(from, to) / 0.06f));
  for (int i = 1; i <= steps; ++i) {
    const glm::vec3 s = camera->world_to_screen(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    path.emplace_back(s.x, s.y);
  }
  return path;
}

}  // namespace

BotTask play_money_sorting(BotContext& ctx) {
  co_await ctx.tap_when_visible("InitGame", "the START control to be on the screen");
  co_await ctx.until([&ctx] { return !ctx.visible_matching("Note*").empty(); }, "the banknotes to be laid out");

  // A clumsy hand drops its first note in a tray of another colour; the note
  // slides back onto the table (the drop still counts, as every drop does).
  bool wrong_tray = ctx.clumsy();
  while (!ctx.is_visible("NextLevel")) {
    auto notes = ctx.visible_matching("Note*");
    if (notes.empty()) {
      co_await ctx.until([&ctx] { return ctx.is_visible("NextLevel") || !ctx.visible_matching("Note*").empty(); },
                         "the next-level panel after the last note");
      continue;
    }
    engine::Ref<engine::GameObject> note = notes.front();
    engine::GameObject* tray = matching_tray(ctx, *note, std::exchange(wrong_tray, false));
    auto from = ctx.screen_of(*note);
    auto path = tray ? carry_path(*note, *tray, MoneySorting_GameManager::kHeldHeight) : std::vector<glm::vec2>{};
    if (!from || path.empty()) {
      co_await ctx.frames(1);
      continue;
    }
    // Carry the note over, as a finger would, then let go.
    co_await ctx.press(*from);
    for (glm::vec2 p : path) co_await ctx.move(p);
    co_await ctx.release(path.back());
    // A note that missed its tray (a clumsy hand) is picked again from where it lies.
    co_await ctx.until([note, until = ctx.engine().time() + 3.0, &ctx] { return !note.alive() || ctx.engine().time() > until; },
                       "the note to drop into its tray");
  }

  co_await ctx.move_on_from_panel();
}

}  // namespace bankday
