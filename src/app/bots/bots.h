// The bot of each scene that needs one: a coroutine that plays it through the
// pointer (see app/bot.h), and the table of which plays which.
#pragma once

#include <string_view>

#include "app/bot.h"

namespace bankday {
using PlayScene = BotTask (*)(BotContext&);
// The bot that plays the scene of this name; null when none does (autoplay
// cannot play it).
PlayScene bot_for(std::string_view scene);

BotTask play_boot(BotContext& ctx);
BotTask play_money_sorting(BotContext& ctx);
BotTask play_money_collector(BotContext& ctx);
BotTask play_money_counter(BotContext& ctx);
BotTask play_atm(BotContext& ctx);
BotTask play_sign_contract(BotContext& ctx);
// Points along the visible signing area's line, left to right: one stroke across it.
std::vector<glm::vec2> signature_stroke(BotContext& ctx, int steps, float reach = 1.0f);
// A stroke along the signature line: the careful hand's 30 moves, or a
// clumsy flick; a clumsy hand's first try lifts early, short of the line's end.
std::vector<glm::vec2> signing_stroke(BotContext& ctx, int attempt);
// Signs the open signing area `area` along its line until it is taken: up to
// eight strokes, each judged before the next; `what` names it in a stall.
BotTask sign_until_taken(BotContext& ctx, std::string area, std::string what);
// The keypad key of a digit other than the first of `digits`: a clumsy hand's wrong start.
std::string wrong_first_key(const std::string& digits);
BotTask play_drive_thru(BotContext& ctx);
BotTask play_bank_verify(BotContext& ctx);
BotTask play_bank_account(BotContext& ctx);
BotTask play_bank_lock(BotContext& ctx);
BotTask play_bank_robbery(BotContext& ctx);
BotTask play_sms_hack(BotContext& ctx);
}  // namespace bankday
