// The engine's kept lists (Engine::all) say what find_all says, whatever
// was made or destroyed in between: objects and components made and
// destroyed, in callbacks too, at the end of a frame, spawned, and on a
// scene change; kinds that share a base are found by it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace {

class Shape : public engine::Component {};
class Round : public Shape {};

// Leaves a Round behind when it goes, as a callback that makes things would.
class Heir : public engine::Component {
 protected:
  void on_destroy() override {
    engine().create("Heir's").add<Round>();
  }
};

template <class T>
std::vector<T*> kept(const engine::Engine& e) {
  std::vector<T*> out;
  for (T* t : e.all<T>()) out.push_back(t);
  return out;
}

TEST(KeptLists, SayWhatFindAllSaysAfterEveryKindOfChange) {
  engine::Engine e;
  e.set_build_list({{"One", [](engine::Engine& g) { g.create("Built").add<Round>(); }},
                    {"Two", [](engine::Engine& g) { g.create("Built").add<Shape>(); }}});
  engine::Random pick(7);
  const engine::Prefab prefab{"Spawned", [](engine::GameObject& root) {
                                root.add<Shape>();
                                root.engine().create("Child", &root).add<Round>();
                              }};
  int filled = 0;
  for (int op = 0; op < 600; ++op) {
    SCOPED_TRACE(op);
    const std::vector<engine::GameObject*> objects = e.objects();
    engine::GameObject* some = objects.empty() ? nullptr : objects[pick.range(0, static_cast<int>(objects.size()))];
    switch (pick.range(0, 9)) {
      case 0: e.create("Made", some && pick.range(0, 2) ? some : nullptr).add<Shape>(); break;
      case 1: if (some) some->add<Round>(); break;
      case 2: if (some) some->add<Heir>(); break;
      case 3:
        if (some && some->get<Shape>()) e.destroy(*some->get<Shape>());
        break;
      case 4: if (some) e.destroy(*some); break;
      case 5: e.spawn(prefab, {0, 0, 0}, {1, 0, 0, 0}); break;
      case 6: if (some) some->set_active(!some->active_self()); break;
      case 7: e.step(1.0f / 60.0f); break;
      case 8:
        if (pick.range(0, 10) == 0) e.load_scene_now(pick.range(0, 2));
        else e.step(1.0f / 60.0f);
        break;
    }
    // Asked twice: once after the change, once more with nothing changed.
    for (int ask = 0; ask < 2; ++ask) {
      ASSERT_EQ(kept<Shape>(e), e.find_all<Shape>());
      ASSERT_EQ(kept<Round>(e), e.find_all<Round>());
      ASSERT_EQ(kept<Heir>(e), e.find_all<Heir>());
    }
    filled += !e.find_all<Shape>().empty();
  }
  EXPECT_GT(filled, 300) << "the lists were not empty most of the time";
}

}  // namespace
