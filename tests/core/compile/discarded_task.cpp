// Built by the task_discarded_is_an_error test, never linked: calling a
// sequence and dropping it must not build, keeping it must.
#include "platform/core/task.h"

namespace {

engine::Task Play_VFX() { co_await engine::wait_seconds(1.0); }

}  // namespace

engine::Task Caller() {
#ifdef DISCARD
  Play_VFX();
#else
  engine::Task kept = Play_VFX();
  co_await Play_VFX();
  co_await std::move(kept);
#endif
}
