#include <algorithm>
#include <map>
#include <optional>

#include "app/bot.h"
#include "app/bots/bots.h"
#include "levels/teller/drive_thru.h"
#include "platform/render/mesh_renderer.h"

namespace bankday {
namespace {

// "$42" -> 42; nothing for anything else.
std::optional<int> dollars(const std::string& text) {
  if (text.size() < 2 || text[0] != '$') return std::nullopt;
  int v = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

// The notes on the counter, by the value printed on them.
std::map<int, engine::GameObject*> notes_on_counter(BotContext& ctx) {
  std::map<int, engine::GameObject*> notes;
  for (int i = 0; i < 12; ++i) {
    engine::GameObject* note = ctx.find_visible("selectableCashControllers[" + std::to_string(i) + "]");
    if (!note) continue;
    engine::GameObject* label = ctx.find_visible_under(*note, "Label");
    const auto* text = label ? label->get<engine::TextMesh>() : nullptr;
    if (auto v = text ? dollars(text->text) : std::nullopt) notes[*v] = note;
  }
  return notes;
}

// Overpaid (a stray note landed, or a double tap paid twice): the panel
// offers TRY AGAIN.
bool overpaid(BotContext& ctx) { return ctx.is_visible("Restart_Level"); }

}  // namespace

// Signs each check along its line, then pays the amount on the register with
// the fewest notes; after the third car, the next-level panel.
BotTask play_drive_thru(BotContext& ctx) {
  co_await ctx.tap_when_visible("NewRound", "the START control to be on the screen");
  for (int round = 1; round <= Tollbrook::DriveThruMgr::kLastRound; ++round) {
    const std::string which = "car " + std::to_string(round);
    co_await ctx.until([&] { return !signature_stroke(ctx, 30).empty() || ctx.is_visible("Restart_Level"); },
                       which + "'s check to reach the cashier");
    if (overpaid(ctx)) {  // start again, as the panel offers; the new scene gets a new bot
      co_await ctx.tap_when_visible("Restart_Level", "the TRY AGAIN control", 0.0, true);
      co_await ctx.until([] { return false; }, "the level to start again");
    }
    // A clumsy hand reaches for a note before signing: the note does nothing yet.
    if (ctx.clumsy()) {
      const auto notes = notes_on_counter(ctx);
      auto at = notes.empty() ? std::nullopt : ctx.screen_of(*notes.begin()->second);
      if (at) {
        co_await ctx.press(*at);
        co_await ctx.release(*at);
      }
    }
    co_await ctx.run(sign_until_taken(ctx, "check", which + "'s check"), which + "'s check signed");

    // A stray tap while signing (or a note that moved under the finger as the
    // screen turned) may have overpaid already.
    std::optional<int> due;
    co_await ctx.until(
        [&] { return ((due = dollars(ctx.text_of("registerText"))).has_value() && *due > 0) || overpaid(ctx); },
        which + "'s amount on the register");
    if (!overpaid(ctx)) {
      // The biggest note that still fits, each tapped once it is on the screen
      // (a turn of the screen moves the counter for a moment).
      for (int left = *due; left > 0;) {
        int value = 0;
        std::optional<glm::vec2> at;
        co_await ctx.until(
            [&] {
              const auto notes = notes_on_counter(ctx);
              auto it = std::find_if(notes.rbegin(), notes.rend(), [&](const auto& n) { return n.first <= left; });
              if (it == notes.rend()) return false;
              value = it->first;
              return (at = ctx.screen_of(*it->second)).has_value();
            },
            which + ": a note of at most $" + std::to_string(left) + " on the screen");
        co_await ctx.press(*at);
        co_await ctx.release(*at);
        left -= value;
      }
      // A stray note still in the air when the last bill is paid shows on the
      // till but counts only once it lands, after the win: the panel ends it.
      co_await ctx.until(
          [&] { return ctx.text_of("registerText") == "$0" || overpaid(ctx) || ctx.is_visible("NextLevel"); },
          which + "'s bill to be paid");
    }
    if (overpaid(ctx)) {  // start again, as the panel offers; the new scene gets a new bot
      co_await ctx.tap_when_visible("Restart_Level", "the TRY AGAIN control", 0.0, true);
      co_await ctx.until([] { return false; }, "the level to start again");
    }
    if (round < Tollbrook::DriveThruMgr::kLastRound) {
      co_await ctx.until([&] { return ctx.text_of("registerText") != "$0"; }, "the next car to arrive");
    }
  }
  co_await ctx.move_on_from_panel();
}

}  // namespace bankday
