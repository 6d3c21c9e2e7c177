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

// At this step, seconds times 60 gives the expected frame: a 0.5 s wait started at frame 0 ends at
// frame 30.
constexpr float kDt = 1.0f / 60.0f;

// Its sequences write into the component itself (`steps`) as well as into a
// shared trace: a resume after destruction would be a use after free, which
// the sanitizer build reports, and it would also show in the trace.
class Sequencer : public engine::Component {
 public:
  // Counts resumes summed over the sequences this component runs, so two sequences with two waits
  // each bring it to 4.
  int steps = 0;

  void run(std::shared_ptr<Trace> trace, std::string id, std::vector<double> waits) {
    start_coroutine(Steps(std::move(trace), std::move(id), std::move(waits)));
  }

 private:
  // The parameters are taken by value so that they live in the coroutine frame; references would
  // dangle once run() returns and the sequence is still waiting. The frame's own shared_ptr also
  // lets tests read trace.use_count() to see whether a frame has been freed.
  engine::Task Steps(std::shared_ptr<Trace> trace, std::string id, std::vector<double> waits) {
    note(*trace, id, 0);
    for (size_t i = 0; i < waits.size(); ++i) {
      co_await engine::wait_seconds(waits[i]);
      ++steps;
      note(*trace, id, static_cast<int>(i) + 1);
    }
  }
  // An entry reads id.step@frame, where step 0 is the part before the first wait: "A.1@60" means A
  // got past its first wait in frame 60.
  void note(Trace& trace, const std::string& id, int step) {
    trace.push_back(id + "." + std::to_string(step) + "@" + std::to_string(engine().frame()));
  }
};

// Members are destroyed in reverse order, so the log capture outlives the engine. The fixture's
// trace pointer goes before the engine, which is harmless because a waiting frame holds its own
// share.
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

  // With an empty list the loop in Steps is skipped and no wait is reached, so the count of 1
  // checked below is still A alone.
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
    // The limit of 400 lies well above the longest case, 240 frames. A sequence that fails to
    // resume leaves resumed at -1, which fails the comparison instead of looping forever.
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
  // Starting from inside update() puts the start in the middle of frame 10, so the 2 s wait ends
  // at 10 + 120 = 130.
  s.game_object().add<Starter>().at_frame_10 = [&] {
    s.run(trace, "Two", {2.0});
    s.run(trace, "Zero", {0.0});
  };
  steps(200);
  EXPECT_EQ(*trace, (Trace{"Two.0@10", "Zero.0@10", "Zero.1@11", "Two.1@130"}))
      << "wait 0 started during a frame resumes on the next one, not later in the same";
}

// Start order means the order in which the sequences were started, not their current waits. At
// frame 90 A comes before C, although C's second wait began at frame 30 and A's at frame 60.
TEST_F(Sequences, SeveralWaitingAtOnceResumeInTimeThenStartOrder) {
  Sequencer& s = sequencer();
  Sequencer& other = sequencer("Other");
  s.run(trace, "A", {1.0, 0.5});
  other.run(trace, "B", {1.0});
  s.run(trace, "C", {0.5, 1.0});
  other.run(trace, "D", {1.0});
  // Drops the four step 0 entries written while starting, leaving just the resumes to compare.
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
      // Started, not awaited: Inner runs up to its wait inside this call, then Outer carries on in
      // the same frame without waiting for Inner to end. Hence "outer done@30" comes before "inner
      // done@31".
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

// One sequence waiting for others: each awaited one runs at once up to its
// first wait, keeps its own waits, and hands back to the awaiting one in the
// frame it ends; a chain of awaits is one running sequence.
class Awaiting : public engine::Component {
 public:
  Trace trace;
  // Points at the component's own trace by default; a test can redirect several components into
  // one trace to compare their order. The target must outlive the sequences that write to it.
  Trace* out = &trace;
  engine::Task Outer() {
    mark("outer");
    co_await Step("a", 2, 0.5);
    mark("after a");
    co_await Step("quick", 0, 0);
    mark("after quick");
    // Awaiting an empty task must neither hang nor cost a frame: "after quick" and "middle" are
    // both expected at frame 60.
    co_await engine::Task{};
    co_await Middle();
    mark("outer done");
  }
  engine::Task Middle() {
    mark("middle");
    co_await Step("deep", 1, 0.25);
    co_await engine::wait_seconds(0);
    mark("middle done");
  }
  // With waits at 0 the body runs through without suspending, so the awaiting sequence goes on in
  // the same frame, as "quick" does.
  engine::Task Step(std::string id, int waits, double seconds) {
    mark(id);
    for (int i = 0; i < waits; ++i) co_await engine::wait_seconds(seconds);
    mark(id + " done");
  }

 private:
  void mark(const std::string& what) { out->push_back(what + "@" + std::to_string(engine().frame())); }
};

TEST_F(Sequences, AnAwaitedSequenceRunsToItsEndBeforeTheAwaitingOneGoesOn) {
  Awaiting& a = e.create("A").add<Awaiting>();
  a.start_coroutine(a.Outer());
  EXPECT_EQ(a.trace, (Trace{"outer@0", "a@0"}));
  EXPECT_EQ(e.running_sequences(), 1u);
  steps(100);
  // Step "a" takes two waits of 30 frames and ends at 60, "deep" adds 15 to reach 75, and the zero
  // wait in Middle moves the rest to 76.
  EXPECT_EQ(a.trace, (Trace{"outer@0", "a@0", "a done@60", "after a@60", "quick@60", "quick done@60", "after quick@60",
                            "middle@60", "deep@60", "deep done@75", "middle done@76", "outer done@76"}));
  EXPECT_EQ(e.running_sequences(), 0u);
}

// Both sides wake 60 frames after the start, but the second wait inside "a" begins 30 frames later
// than the plain one's single wait. Ordering by when a wait began would put the plain one first in
// both rounds; the chain must instead keep the place its outermost sequence got when started.
TEST_F(Sequences, AnAwaitedSequenceResumesInItsOwnersPlaceInTheOrder) {
  for (bool chain_first : {true, false}) {
    SCOPED_TRACE(chain_first ? "chain started first" : "plain one started first");
    Trace shared;
    Awaiting& chain = e.create("Chain").add<Awaiting>();
    Awaiting& plain = e.create("Plain").add<Awaiting>();
    chain.out = plain.out = &shared;
    if (!chain_first) plain.start_coroutine(plain.Step("plain", 1, 1.0));
    chain.start_coroutine(chain.Outer());
    if (chain_first) plain.start_coroutine(plain.Step("plain", 1, 1.0));
    // The engine is shared by both rounds, so the second starts at frame 90 and expected frames
    // are counted from here.
    const long long begun = e.frame();
    shared.clear();
    steps(60);
    const std::string at = "@" + std::to_string(begun + 60);
    const Trace chain_wakes{"a done" + at, "after a" + at, "quick" + at, "quick done" + at,
                            "after quick" + at, "middle" + at, "deep" + at};
    Trace expected = chain_first ? chain_wakes : Trace{"plain done" + at};
    const Trace second = chain_first ? Trace{"plain done" + at} : chain_wakes;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(shared, expected);
    // Lets the chain finish, 16 frames after its wake-up, while shared still exists; its later
    // marks would otherwise go through a dangling out pointer and its sequence would run on into
    // the next round.
    steps(30);
  }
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
  // The count is the fixture's pointer plus one for each live frame. Before the destroys it was 4,
  // with Gone, Kept and Lone all waiting.
  EXPECT_EQ(trace.use_count(), 2) << "only the survivor's frame still holds the trace";
  steps(300);
  EXPECT_EQ(*trace, (Trace{"Gone.0@0", "Kept.0@0", "Lone.0@0", "Kept.1@60"}));
  EXPECT_EQ(e.running_sequences(), 0u);
  EXPECT_EQ(trace.use_count(), 1);
  EXPECT_EQ(survivor.game_object().get_all<Sequencer>().size(), 1u);
}

TEST_F(Sequences, UnloadedSceneEndsItsSequences) {
  // The lambda captures the fixture's trace by reference, so the stored build list adds nothing to
  // use_count; the copy made for run() belongs to the sequence's frame.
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
  // Both reloads happen at frame 331 (30 + 1 + 300) and write a step 0 entry, but one resume
  // follows, 120 frames later: the second load ended the first load's sequence.
  EXPECT_EQ(*trace, (Trace{"Level.0@0", "Level.0@331", "Level.0@331", "Level.1@451"}));
}

// Clean-up that must run when a sequence ends early lives in a guard object in
// the sequence; its destructor may still look at the owner, so the sequence
// must be torn down before its owner is freed. A sequence owns the ones it
// awaits: they go with it, innermost first.
struct Guard {
  engine::Ref<engine::Component> owner;
  Trace* trace;
  std::string label;
  // Runs when the coroutine frame holding the guard is destroyed, and records whether the owner
  // could still be reached at that moment.
  ~Guard() { trace->push_back(label + (owner.alive() ? "torn down, owner alive" : "torn down, owner gone")); }
};

class Guarded : public engine::Component {
 public:
  explicit Guarded(Trace& trace) : trace_(&trace) {}
  engine::Task Run(std::string label = "") {
    Guard guard{engine::Ref<engine::Component>(this), trace_, std::move(label)};
    co_await engine::wait_seconds(10.0);
    trace_->push_back("resumed");
  }
  // Holds a guard of its own while Run holds another in a nested frame, so the order of the two
  // trace entries shows which frame was torn down first.
  engine::Task Awaiting() {
    Guard guard{engine::Ref<engine::Component>(this), trace_, "outer: "};
    co_await Run("inner: ");
  }

 private:
  Trace* trace_;
};

TEST(SequenceOwnership, ASequenceEndsBeforeItsOwnerIsFreed) {
  using Game = std::optional<engine::Engine>;
  // Captureless lambdas convert to plain function pointers. The destroy cases step once before the
  // trace is checked, while the immediate scene load and the engine reset are checked without a
  // step.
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
  for (bool awaiting : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.how) + (awaiting ? ", in an awaited sequence" : ""));
      testing_support::LogCapture quiet;
      // Declared before the engine so that it is destroyed after it: guards write here during
      // engine shutdown.
      Trace trace;
      Game e(std::in_place);
      e->set_build_list({{"Empty", [](engine::Engine&) {}}});
      engine::GameObject& parent = e->create("Parent");
      Guarded& g = e->create("G", &parent).add<Guarded>(trace);
      g.start_coroutine(awaiting ? g.Awaiting() : g.Run());
      e->step(kDt);
      EXPECT_TRUE(trace.empty());
      c.end(e, g);
      const Trace torn_down = awaiting ? Trace{"inner: torn down, owner alive", "outer: torn down, owner alive"}
                                       : Trace{"torn down, owner alive"};
      EXPECT_EQ(trace, torn_down);
      // The wait would end after 600 frames, so 700 steps go past it. In the shutdown case the
      // optional is empty and the loop is skipped.
      for (int i = 0; e && i < 700; ++i) e->step(kDt);
      EXPECT_EQ(trace, torn_down) << "nothing resumes once its owner is gone";
    }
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
