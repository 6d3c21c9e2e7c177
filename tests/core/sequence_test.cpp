// Timed sequences: when they run and resume, in which order, and that a
// sequence whose owner is gone never resumes and frees its frame.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/probe.h"
#include "support/log_capture.h"

using engine::GameObject;
using testing_support::Trace;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Its sequences write into the component itself (`steps`) as well as into a
// shared trace: a resume after destruction would be a use after free, which
// the sanitizer build reports, and it would also show in the trace.
class Sequencer : public engine::Component {
 public:
  int steps = 0;

  void run(std::shared_ptr<Trace> trace, std::string id, std::vector<double> waits) {
    start_coroutine(Steps(std::move(trace), std::move(id), std::move(waits)));
  }

 private:
  engine::Task Steps(std::shared_ptr<Trace> trace, std::string id, std::vector<double> waits) {
    note(*trace, id, 0);
    for (size_t i = 0; i < waits.size(); ++i) {
      co_await engine::wait_seconds(waits[i]);
      ++steps;
      note(*trace, id, static_cast<int>(i) + 1);
    }
  }
  void note(Trace& trace, const std::string& id, int step) {
    trace.push_back(id + "." + std::to_string(step) + "@" + std::to_string(engine().frame()));
  }
};

class Sequences : public ::testing::Test {
 protected:
  Sequencer& sequencer(const std::string& name = "S") { return e.create(name).add<Sequencer>(); }
  void steps(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) e.step(dt);
  }
  testing_support::LogCapture quiet;
  engine::Engine e;
  std::shared_ptr<Trace> trace = std::make_shared<Trace>();
};

TEST_F(Sequences, RunUpToTheFirstWaitAtOnce) {
  Sequencer& s = sequencer();
  s.run(trace, "A", {1.0});
  EXPECT_EQ(*trace, (Trace{"A.0@0"}));
  EXPECT_EQ(s.steps, 0);
  EXPECT_EQ(e.running_sequences(), 1u);

  s.run(trace, "B", {});
  EXPECT_EQ(trace->back(), "B.0@0");
  EXPECT_EQ(e.running_sequences(), 1u) << "a sequence with no wait is finished at once";
}

TEST(SequenceTiming, AWaitEndsOnTheFirstFrameWhoseTimeReachesIt) {
  const struct {
    float dt;
    double wait;
    long long frame;
  } cases[] = {
      {1.0f / 60.0f, 2.0, 120}, {1.0f / 60.0f, 0.0, 1},  {1.0f / 60.0f, 1.4, 84}, {1.0f / 60.0f, 1.0 / 60.0, 1},
      {1.0f / 30.0f, 2.0, 60},  {0.25f, 1.5, 6},         {0.1f, 0.3, 3},          {0.7f, 1.4, 2},
      {0.25f, 0.1, 1},          {1.0f / 120.0f, 2.0, 240},
  };
  for (const auto& c : cases) {
    testing_support::LogCapture quiet;
    engine::Engine e;
    Sequencer& s = e.create("S").add<Sequencer>();
    auto trace = std::make_shared<Trace>();
    s.run(trace, "A", {c.wait});
    long long resumed = -1;
    for (int frame = 1; frame <= 400 && resumed < 0; ++frame) {
      e.step(c.dt);
      if (s.steps > 0) resumed = e.frame();
    }
    EXPECT_EQ(resumed, c.frame) << "dt " << c.dt << ", wait " << c.wait;
  }
}

TEST_F(Sequences, AWaitCountsFromTheFrameItStartedIn) {
  Sequencer& s = sequencer();
  struct Starter : engine::Component {
    std::function<void()> at_frame_10;
    void update() override {
      if (engine().frame() == 10) at_frame_10();
    }
  };
  s.game_object().add<Starter>().at_frame_10 = [&] {
    s.run(trace, "Two", {2.0});
    s.run(trace, "Zero", {0.0});
  };
  steps(200);
  EXPECT_EQ(*trace, (Trace{"Two.0@10", "Zero.0@10", "Zero.1@11", "Two.1@130"}))
      << "wait 0 started during a frame resumes on the next one, not later in the same";
}

TEST_F(Sequences, SeveralWaitingAtOnceResumeInTimeThenStartOrder) {
  Sequencer& s = sequencer();
  Sequencer& other = sequencer("Other");
  s.run(trace, "A", {1.0, 0.5});
  other.run(trace, "B", {1.0});
  s.run(trace, "C", {0.5, 1.0});
  other.run(trace, "D", {1.0});
  trace->clear();
  steps(120);
  EXPECT_EQ(*trace, (Trace{"C.1@30", "A.1@60", "B.1@60", "D.1@60", "A.2@90", "C.2@90"}));
  EXPECT_EQ(s.steps, 4);
  EXPECT_EQ(other.steps, 2);
  EXPECT_EQ(e.running_sequences(), 0u);
}

TEST_F(Sequences, ASequenceStartedBySequenceRunsAtOnceAndResumesLater) {
  struct Chain : engine::Component {
    Trace trace;
    engine::Task Outer() {
      trace.push_back("outer@" + std::to_string(engine().frame()));
      co_await engine::wait_seconds(0.5);
      start_coroutine(Inner());
      trace.push_back("outer done@" + std::to_string(engine().frame()));
    }
    engine::Task Inner() {
      trace.push_back("inner@" + std::to_string(engine().frame()));
      co_await engine::wait_seconds(0);
      trace.push_back("inner done@" + std::to_string(engine().frame()));
    }
  };
  Chain& c = e.create("C").add<Chain>();
  c.start_coroutine(c.Outer());
  steps(40);
  EXPECT_EQ(c.trace, (Trace{"outer@0", "inner@30", "outer done@30", "inner done@31"}));
}

TEST_F(Sequences, DestroyedOwnerNeverResumesAndItsFrameIsFreed) {
  Sequencer& doomed = sequencer("Doomed");
  Sequencer& survivor = sequencer("Survivor");
  doomed.run(trace, "Gone", {1.0, 1.0});
  survivor.run(trace, "Kept", {1.0});
  // Destroying only the component ends its sequences too.
  Sequencer& lone = survivor.game_object().add<Sequencer>();
  lone.run(trace, "Lone", {0.5});
  steps(20);
  e.destroy(doomed.game_object());
  e.destroy(lone);
  steps(1);
  EXPECT_EQ(trace.use_count(), 2) << "only the survivor's frame still holds the trace";
  steps(300);
  EXPECT_EQ(*trace, (Trace{"Gone.0@0", "Kept.0@0", "Lone.0@0", "Kept.1@60"}));
  EXPECT_EQ(e.running_sequences(), 0u);
  EXPECT_EQ(trace.use_count(), 1);
  EXPECT_EQ(survivor.game_object().get_all<Sequencer>().size(), 1u);
}

TEST_F(Sequences, UnloadedSceneEndsItsSequences) {
  e.set_build_list({
      {"Level", [&](engine::Engine& engine) { engine.create("S").add<Sequencer>().run(trace, "Level", {2.0}); }},
      {"Next", [](engine::Engine&) {}},
  });
  e.load_scene_now(0);
  steps(30);
  e.load_scene(1);
  steps(1);
  EXPECT_EQ(e.running_sequences(), 0u);
  EXPECT_EQ(trace.use_count(), 1);
  steps(300);
  EXPECT_EQ(*trace, (Trace{"Level.0@0"}));

  // Reloading the same scene starts a fresh sequence; the old one stays gone.
  e.load_scene_now(0);
  e.load_scene_now(0);
  steps(120);
  EXPECT_EQ(*trace, (Trace{"Level.0@0", "Level.0@331", "Level.0@331", "Level.1@451"}));
}

// Clean-up that must run when a sequence ends early lives in a guard object in
// the sequence; its destructor may still look at the owner, so the sequence
// must be torn down before its owner is freed.
struct Guard {
  engine::Ref<engine::Component> owner;
  Trace* trace;
  ~Guard() { trace->push_back(owner.alive() ? "torn down, owner alive" : "torn down, owner gone"); }
};

class Guarded : public engine::Component {
 public:
  explicit Guarded(Trace& trace) : trace_(&trace) {}
  engine::Task Run() {
    Guard guard{engine::Ref<engine::Component>(this), trace_};
    co_await engine::wait_seconds(10.0);
  }

 private:
  Trace* trace_;
};

TEST(SequenceOwnership, ASequenceEndsBeforeItsOwnerIsFreed) {
  using Game = std::optional<engine::Engine>;
  const struct {
    const char* how;
    void (*end)(Game&, Guarded&);
  } cases[] = {
      {"object destroyed", [](Game& e, Guarded& g) { e->destroy(g.game_object()); e->step(kDt); }},
      {"component destroyed", [](Game& e, Guarded& g) { e->destroy(g); e->step(kDt); }},
      {"parent destroyed", [](Game& e, Guarded& g) { e->destroy(g.transform().parent()->game_object()); e->step(kDt); }},
      {"scene unloaded", [](Game& e, Guarded&) { e->load_scene_now(0); }},
      {"engine shut down", [](Game& e, Guarded&) { e.reset(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    testing_support::LogCapture quiet;
    Trace trace;
    Game e(std::in_place);
    e->set_build_list({{"Empty", [](engine::Engine&) {}}});
    engine::GameObject& parent = e->create("Parent");
    Guarded& g = e->create("G", &parent).add<Guarded>(trace);
    g.start_coroutine(g.Run());
    e->step(kDt);
    EXPECT_TRUE(trace.empty());
    c.end(e, g);
    EXPECT_EQ(trace, (Trace{"torn down, owner alive"}));
  }
}

TEST(SequenceOwnership, EngineShutdownFreesWaitingSequences) {
  auto trace = std::make_shared<Trace>();
  {
    testing_support::LogCapture quiet;
    engine::Engine e;
    e.create("S").add<Sequencer>().run(trace, "A", {5.0});
    e.step(kDt);
    EXPECT_EQ(trace.use_count(), 2);
  }
  EXPECT_EQ(trace.use_count(), 1);
  EXPECT_EQ(*trace, (Trace{"A.0@0"}));
}

}  // namespace
