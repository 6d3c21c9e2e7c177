/*
 * Stamps an answer with the engine frame and counts it under its verdict before raising the event,
 * so a listener reading the counts finds this answer already included.
 */
#include "platform/core/answer.h"

#include "platform/core/engine.h"

namespace engine {

void Answers::raise(Engine& engine, Object* judge, Answer answer) {
  answer.frame = engine.frame();
  ++counts_[static_cast<int>(answer.verdict)];
  answered.raise(judge, answer);
}

void answer(Engine& engine, Answer a, Object* judge) { engine.service<Answers>().raise(engine, judge, std::move(a)); }

const char* verdict_name(Verdict v) {
  switch (v) {
    case Verdict::Accepted: return "accepted";
    case Verdict::Rejected: return "rejected";
    case Verdict::Ignored: return "ignored";
  }
  return "?";
}

}  // namespace engine
