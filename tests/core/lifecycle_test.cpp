// Component lifecycle: when awake, on_enable, start, update, on_disable and
// on_destroy run, in which order, and what a weak reference reads afterwards.
#include <gtest/gtest.h>

#include "core/probe.h"
#include "support/log_capture.h"

using engine::GameObject;
using engine::Ref;
using testing_support::Probe;
using testing_support::Trace;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Every probe writes its callbacks to the one shared trace as "id.callback", with "@frame" after
// start and update. Tests act, step the engine, then compare what take() returns, which holds only
// the entries since the previous take.
class Lifecycle : public ::testing::Test {
 protected:
  Probe& probe(GameObject& object, const std::string& id) { return object.add<Probe>(id, trace); }
  // The trace so far, then cleared.
  Trace take() { return std::exchange(trace, {}); }
  testing_support::LogCapture quiet;
  Trace trace;  // outlives the engine, whose shutdown still writes to it
  engine::Engine e;
};

TEST_F(Lifecycle, AwakeAtCreationThenStartOnceBeforeTheFirstUpdate) {
  // Made outside a batch on an active object, so awake and on_enable run inside add, before any
  // step.
  probe(e.create("A"), "A");
  EXPECT_EQ(take(), (Trace{"A.awake", "A.on_enable"}));
  e.step(kDt);
  EXPECT_EQ(take(), (Trace{"A.start@1", "A.update@1"}));
  e.step(kDt);
  e.step(kDt);
  EXPECT_EQ(take(), (Trace{"A.update@2", "A.update@3"}));
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenTheyFirstBecomeActive) {
  GameObject& parent = e.create("Parent");
  parent.set_active(false);
  GameObject& child = e.create("Child", &parent);
  probe(child, "C");
  GameObject& off = e.create("Off");
  off.set_active(false);
  probe(off, "O");
  e.step(kDt);
  EXPECT_TRUE(take().empty()) << "nothing runs under an inactive parent or on an inactive object";

  parent.set_active(true);
  EXPECT_EQ(take(), (Trace{"C.awake", "C.on_enable"}));
  e.step(kDt);
  // The frame number is 2 because the first step counted as a frame although nothing ran in it.
  EXPECT_EQ(take(), (Trace{"C.start@2", "C.update@2"}));

  // Activation changes after waking: enable/disable only, never a second awake or start.
  parent.set_active(false);
  EXPECT_EQ(take(), (Trace{"C.on_disable"}));
  e.step(kDt);
  EXPECT_TRUE(take().empty());
  parent.set_active(true);
  e.step(kDt);
  // Frame 3 passed while the object was off, so updates go on at 4. There is no second start.
  EXPECT_EQ(take(), (Trace{"C.on_enable", "C.update@4"}));

  off.set_active(true);
  e.step(kDt);
  // O starts before any update of the frame, but updates after C because its object was created
  // later.
  EXPECT_EQ(take(), (Trace{"O.awake", "O.on_enable", "O.start@5", "C.update@5", "O.update@5"}));
}

TEST_F(Lifecycle, DisabledComponentWakesButIsNeitherEnabledNorUpdated) {
  GameObject& object = e.create("A");
  // Switched off first so that the probe can be disabled before it wakes; on an active object add
  // would have enabled it at once.
  object.set_active(false);
  Probe& p = probe(object, "A");
  p.set_enabled(false);
  object.set_active(true);
  e.step(kDt);
  EXPECT_EQ(take(), (Trace{"A.awake"}));

  p.set_enabled(true);
  e.step(kDt);
  // Start was held back along with on_enable: it runs in the first frame in which the component is
  // enabled, not the first after awake.
  EXPECT_EQ(take(), (Trace{"A.on_enable", "A.start@2", "A.update@2"}));
  p.set_enabled(false);
  e.step(kDt);
  EXPECT_EQ(take(), (Trace{"A.on_disable"}));
}

TEST_F(Lifecycle, ComponentMadeDuringAFrameStartsOnTheNextFrame) {
  Probe& spawner = probe(e.create("Spawner"), "S");
  bool spawned = false;
  spawner.on_update = [&] {
    // exchange returns the old value, so the spawning happens in the first update only.
    if (std::exchange(spawned, true)) return;
    probe(e.create("Late"), "L");
    probe(spawner.game_object(), "S2");
  };
  take();
  e.step(kDt);
  EXPECT_EQ(take(), (Trace{"S.start@1", "S.update@1", "L.awake", "L.on_enable", "S2.awake", "S2.on_enable"}));
  e.step(kDt);
  // Starts follow scene order, not order of creation: S2 was made after L, but sits on the Spawner
  // object, which comes before Late.
  EXPECT_EQ(take(), (Trace{"S2.start@2", "L.start@2", "S.update@2", "S2.update@2", "L.update@2"}));
}

TEST_F(Lifecycle, UpdatesFollowSceneOrderWhateverTheHierarchy) {
  GameObject& first = e.create("First");
  GameObject& second = e.create("Second");
  GameObject& child_of_first = e.create("ChildOfFirst", &first);
  probe(second, "B");
  probe(child_of_first, "C");
  probe(first, "A1");
  probe(first, "A2");
  e.step(kDt);
  take();
  e.step(kDt);
  // The probes were added as B, C, A1, A2. Updates go by the order in which the objects were
  // created, then by the order of components on one object.
  EXPECT_EQ(take(), (Trace{"A1.update@2", "A2.update@2", "B.update@2", "C.update@2"}));
}

TEST_F(Lifecycle, BatchWakesItsObjectsTogetherAtTheEnd) {
  e.begin_batch();
  probe(e.create("A"), "A");
  GameObject& b = e.create("B");
  probe(b, "B");
  // Still inside the batch, so neither B nor its child C has woken, and being inactive at
  // end_batch keeps both asleep.
  b.set_active(false);
  probe(e.create("C", &b), "C");
  EXPECT_TRUE(trace.empty()) << "a builder can wire fields before any awake";
  e.end_batch();
  EXPECT_EQ(take(), (Trace{"A.awake", "A.on_enable"})) << "inactive at the end of the batch: not woken";
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
  GameObject& killer = e.create("Killer");
  GameObject& victim = e.create("Victim");
  GameObject& child = e.create("Child", &victim);
  GameObject& bystander = e.create("Bystander");
  Probe& k = probe(killer, "K");
  probe(victim, "V");
  probe(child, "C");
  probe(bystander, "B");
  const Ref<GameObject> victim_ref(victim), child_ref(child);
  const Ref<Probe> child_probe(child.get<Probe>());
  // Runs every start now, so frame 2 below shows only updates and endings.
  e.step(kDt);

  // A sequence that resumes in the same frame shows where the end of the frame is.
  struct Marker : engine::Component {};
  // Sits on the bystander so that the sequence does not depend on an object that is being
  // destroyed.
  Marker& marker = bystander.add<Marker>();
  // The trace is passed as an argument, not captured: a coroutine keeps copies of its parameters,
  // while a lambda's captures would vanish with the temporary lambda before the sequence resumes.
  marker.start_coroutine([](Trace* t) -> engine::Task {
    co_await engine::wait_seconds(0);
    t->push_back("sequence");
  }(&trace));
  k.on_update = [&] {
    e.destroy(victim);
    EXPECT_TRUE(victim_ref.alive()) << "still there until the end of the frame";
    EXPECT_TRUE(child_ref.alive());
  };
  take();
  e.step(kDt);
  // K updates first and dooms the victim, so V and C get no update in this frame although their
  // references are still alive. They end after the sequence, parent before child.
  EXPECT_EQ(take(), (Trace{"K.update@2", "B.update@2", "sequence", "V.on_disable", "V.on_destroy", "C.on_disable",
                           "C.on_destroy"}));
  EXPECT_FALSE(victim_ref.alive());
  EXPECT_FALSE(child_ref.alive());
  EXPECT_FALSE(child_probe.alive());
  EXPECT_EQ(e.find("Victim"), nullptr);
  EXPECT_EQ(e.find("Child"), nullptr);
  EXPECT_NE(e.find("Bystander"), nullptr);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
  GameObject& object = e.create("A");
  Probe& p = probe(object, "A");
  const Ref<Probe> ref(p);
  e.step(kDt);
  take();
  e.destroy(p);
  EXPECT_TRUE(ref.alive());
  e.step(kDt);
  EXPECT_EQ(take(), (Trace{"A.on_disable", "A.on_destroy"})) << "no update once destroyed";
  EXPECT_FALSE(ref.alive());
  EXPECT_NE(e.find("A"), nullptr);
  EXPECT_EQ(object.get<Probe>(), nullptr);
}

TEST_F(Lifecycle, RefsReadAbsentAfterDestroyAndNeverNameANewObject) {
  GameObject& old_object = e.create("Old");
  const Ref<GameObject> old_ref(old_object);
  // Converted from a Ref to the derived type, to check that a reference held by base class also
  // goes absent.
  const Ref<engine::Component> old_probe(Ref<Probe>(&probe(old_object, "O")));
  e.destroy(old_object);
  e.step(kDt);
  EXPECT_FALSE(old_ref.alive());
  EXPECT_FALSE(old_probe);
  EXPECT_EQ(old_ref.get(), nullptr);
  // New objects reuse the freed slots; the old handles must still read absent.
  for (int i = 0; i < 8; ++i) probe(e.create("New"), "N");
  EXPECT_FALSE(old_ref.alive());
  EXPECT_FALSE(old_probe.alive());
  EXPECT_TRUE(Ref<GameObject>(e.find("New")).alive());
}

TEST_F(Lifecycle, SceneLoadEndsEveryObjectOfTheOldScene) {
  // Declared outside the builders, which fill them in, so they can be read after the scene they
  // point into has gone.
  Ref<GameObject> a, child;
  Ref<Probe> a_probe;
  e.set_build_list({
      {"One",
       [&](engine::Engine& engine) {
         GameObject& object = engine.create("A");
         a = object;
         a_probe = &probe(object, "A");
         GameObject& c = engine.create("Child", &object);
         child = c;
         probe(c, "C");
       }},
      {"Two", [&](engine::Engine& engine) { probe(engine.create("B"), "B"); }},
  });
  e.load_scene_now(0);
  e.step(kDt);
  ASSERT_TRUE(a.alive() && a_probe.alive() && child.alive());
  take();

  // Only asks for the load: the old scene still gets its whole frame, and the change comes at the
  // end of the step.
  e.load_scene(1);
  e.step(kDt);
  // Unloading disables the whole scene before it destroys any of it, whereas destroy() finishes
  // one object before the next. B wakes in the same step, but its start waits for the next frame.
  EXPECT_EQ(take(), (Trace{"A.update@2", "C.update@2", "A.on_disable", "C.on_disable", "A.on_destroy",
                           "C.on_destroy", "B.awake", "B.on_enable"}));
  EXPECT_EQ(e.active_scene_index(), 1);
  EXPECT_FALSE(a.alive());
  EXPECT_FALSE(a_probe.alive());
  EXPECT_FALSE(child.alive());
  EXPECT_EQ(e.find("A"), nullptr);
}

}  // namespace

namespace {

// Callbacks that make objects while the engine is walking its object list.
class SpawnsOnDisable : public engine::Component {
 protected:
  // Makes many objects at once, so that a list the engine is walking is likely to grow and move
  // its storage during the walk.
  void on_disable() override {
    for (int i = 0; i < 64; ++i) engine().create("Debris");
  }
};

TEST_F(Lifecycle, CallbacksMayCreateObjectsWhileObjectsAreDestroyedOrUnloaded) {
  for (int i = 0; i < 4; ++i) e.create("Spawner").add<SpawnsOnDisable>();
  GameObject& holder = e.create("Holder");
  SpawnsOnDisable& lone = holder.add<SpawnsOnDisable>();
  probe(holder, "H");
  e.destroy(lone);
  e.step(kDt);
  // The four spawners are untouched; only the lone component was destroyed, while its holder
  // stays.
  EXPECT_EQ(e.find_all<SpawnsOnDisable>().size(), 4u);
  EXPECT_NE(e.find("Debris"), nullptr);
  e.set_build_list({{"Empty", [](engine::Engine&) {}}});
  // Unloading disables the four remaining spawners, so more objects are created in the middle of
  // clearing the scene.
  e.load_scene_now(0);
  EXPECT_EQ(e.find("Spawner"), nullptr);
  EXPECT_EQ(e.find("Holder"), nullptr);
}

TEST_F(Lifecycle, ALoadAskedForMidFrameIsTheSceneAskedForWhateverTheListsDoMeanwhile) {
  struct Case {
    const char* what;
    void (*change)(engine::Engine&);
  };
  const Case cases[] = {
      {"the build list replaced", [](engine::Engine& g) { g.set_build_list({{"Other", [](engine::Engine&) {}}}); }},
      {"extra scenes added", [](engine::Engine& g) {
         // Enough additions to make the list of extra scenes grow, which would leave a pointer or
         // reference into it dangling.
         for (int i = 0; i < 64; ++i) g.add_extra_scene({"More" + std::to_string(i), [](engine::Engine&) {}});
       }},
  };
  for (const Case& c : cases) {
    for (const bool by_name : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (by_name ? ", an extra scene by name" : ", by build index"));
      // Each case needs an engine of its own, because the change alters its scene lists for good.
      engine::Engine g;
      g.set_build_list({{"Boot", [](engine::Engine&) {}}, {"Asked", [](engine::Engine& x) { x.create("FromAsked"); }}});
      g.add_extra_scene({"Extra", [](engine::Engine& x) { x.create("FromExtra"); }});
      if (by_name) {
        ASSERT_TRUE(g.load_scene("Extra"));
      } else {
        g.load_scene(1);
      }
      c.change(g);
      ASSERT_NE(g.pending_scene(), nullptr);
      EXPECT_EQ(g.pending_scene()->name, by_name ? "Extra" : "Asked");
      g.step(kDt);
      // The requested builder must still run even when the build list that named it has been
      // replaced.
      EXPECT_NE(g.find(by_name ? "FromExtra" : "FromAsked"), nullptr);
      EXPECT_FALSE(g.scene_load_pending());
    }
  }
}

TEST_F(Lifecycle, ChildAddedToADoomedParentGoesWithIt) {
  GameObject& parent = e.create("Parent");
  GameObject& elsewhere = e.create("Elsewhere");
  // Destroyed before it has children, so the engine cannot settle at this call which objects go:
  // it has to look at the hierarchy again at the end of the frame.
  e.destroy(parent);
  // Later in the same frame, something hangs objects under the doomed parent.
  GameObject& late_child = e.create("LateChild", &parent);
  probe(late_child, "L");
  // An object that existed before and is moved under the doomed parent shares its fate, just like
  // a newly created child.
  elsewhere.transform().set_parent(&parent.transform());
  const Ref<GameObject> late_ref(late_child), moved_ref(elsewhere);
  e.step(kDt);
  EXPECT_FALSE(late_ref.alive());
  EXPECT_FALSE(moved_ref.alive());
  EXPECT_EQ(take(), (Trace{"L.awake", "L.on_enable", "L.start@1", "L.update@1", "L.on_disable", "L.on_destroy"}))
      << "it lives out the frame, then ends with its parent";
  EXPECT_TRUE(e.objects().empty());
}

}  // namespace

namespace {

// Destroys another object from its own on_destroy, so the request arrives while the engine is
// already carrying out destructions. The reference may be empty or absent, in which case nothing
// happens.
class TakesAlong : public engine::Component {
 public:
  Ref<GameObject> other;

 protected:
  void on_destroy() override {
    if (GameObject* o = other.get()) engine().destroy(*o);
  }
};

TEST_F(Lifecycle, ObjectsDestroyedByEndCallbacksGetTheirOwnCallbacks) {
  GameObject& first = e.create("First");
  GameObject& keeper = e.create("Keeper");
  GameObject& second = e.create("Second", &keeper);
  probe(second, "S");
  first.add<TakesAlong>().other = second;
  e.step(kDt);
  take();
  e.destroy(first);
  e.step(kDt);
  // S was alive for the updates of frame 2, and it ends in that same step, not a frame later, with
  // both of its end callbacks.
  EXPECT_EQ(take(), (Trace{"S.update@2", "S.on_disable", "S.on_destroy"}));
  EXPECT_TRUE(keeper.transform().children().empty()) << "no dangling child left on the live parent";
  // Keeper alone is left.
  EXPECT_EQ(e.objects().size(), 1u);
}

}  // namespace

namespace {

TEST_F(Lifecycle, AHeldLoadWaitsWithTheOldScenePlayingAndGoesAheadOnceReady) {
  bool levels_in = false;
  e.set_build_list({{"Boot", [&](engine::Engine& g) { probe(g.create("Boot"), "Boot"); }},
                    {"Level", [&](engine::Engine& g) { g.create("Level"); }}});
  // The load goes ahead once this returns true for the requested scene. Boot always passes, so the
  // first load is not held, while Level waits for the flag, captured by reference.
  e.hold_loads_until([&](const engine::SceneDef& scene) { return levels_in || scene.name == "Boot"; });
  e.load_scene_now(0);
  ASSERT_EQ(e.active_scene_name(), "Boot");
  e.load_scene(1);
  // The request must survive several frames without being dropped, while Boot keeps updating.
  for (int i = 0; i < 3; ++i) e.step(kDt);
  EXPECT_EQ(e.active_scene_name(), "Boot");
  EXPECT_TRUE(e.scene_load_pending());
  EXPECT_NE(e.find("Boot"), nullptr);
  take();
  levels_in = true;
  e.step(kDt);
  // The frame it arrives in still ends the boot scene's frame, then loads.
  EXPECT_EQ(take(), (Trace{"Boot.update@4", "Boot.on_disable", "Boot.on_destroy"}));
  EXPECT_EQ(e.active_scene_name(), "Level");
  EXPECT_FALSE(e.scene_load_pending());
  EXPECT_NE(e.find("Level"), nullptr);
}

}  // namespace
