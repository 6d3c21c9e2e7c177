// Required fields: a component whose scene leaves one unset is named in a
// warning as it wakes and stays switched off; a wired one runs as usual.
#include <gtest/gtest.h>

#include "core/probe.h"
#include "platform/physics/collider.h"
#include "support/log_capture.h"

using engine::GameObject;
using testing_support::Probe;
using testing_support::Trace;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A probe that needs a target and a list of marks wired, and offers "Poke".
class Needy : public Probe {
 public:
  Needy(Trace& trace) : Probe("N", trace), trace_(&trace) {
    bind("Poke", [this] { trace_->push_back("N.poke"); });
  }
  engine::Ref<GameObject> target;
  std::vector<engine::Ref<GameObject>> marks;
  void on_trigger_enter(engine::Collider&) override { trace_->push_back("N.trigger"); }

 protected:
  void required(engine::RequiredFields& fields) const override {
    fields.ref("target", target);
    fields.refs("marks", marks);
  }

 private:
  Trace* trace_;
};

class RequiredFields : public ::testing::Test {
 protected:
  // A scene "Room" holding the needy component, wired by `wire`.
  Needy& load(const std::function<void(Needy&, engine::Engine&)>& wire) {
    e.set_build_list({{"Room", [&, wire](engine::Engine& g) {
                         GameObject& holder = g.create("Holder");
                         Needy& needy = holder.add<Needy>(trace);
                         wire(needy, g);
                       }}});
    e.load_scene_now(0);
    return *e.find("Holder")->get<Needy>();
  }
  testing_support::LogCapture log;
  Trace trace;
  engine::Engine e;
};

TEST_F(RequiredFields, AnUnsetFieldIsNamedAndItsComponentStaysOff) {
  struct Case {
    const char* what;
    void (*wire)(Needy&, engine::Engine&);
    std::vector<std::string> fields;  // named in the warnings, in order
  };
  const Case cases[] = {
      {"nothing wired", [](Needy&, engine::Engine&) {}, {"target", "marks (empty)"}},
      {"a list with a hole",
       [](Needy& n, engine::Engine& g) {
         n.target = g.create("Target");
         n.marks = {g.create("M0"), nullptr};
       },
       {"marks[1]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trace.clear();
    log.reset();
    Needy& needy = load(c.wire);
    const auto warnings = log.warnings();
    ASSERT_EQ(warnings.size(), c.fields.size());
    for (size_t i = 0; i < warnings.size(); ++i) {
      EXPECT_EQ(warnings[i], "Scene 'Room': Needy on 'Holder' has no '" + c.fields[i] + "' set; it stays off");
    }
    EXPECT_FALSE(needy.wired());
    EXPECT_FALSE(needy.is_active_and_enabled());
    needy.set_enabled(false);
    needy.set_enabled(true);  // switching it on again does not wake it
    e.step(kDt);
    e.step(kDt);
    EXPECT_FALSE(e.find("Holder")->call("Poke"));
    e.load_scene_now(0);  // its scene unloads
    EXPECT_EQ(trace, Trace{}) << "no awake, on_enable, start, update, operation or on_destroy";
  }
}

// Two overlapping triggers, the component on one of them.
void overlap(engine::Engine& g) {
  g.find("Holder")->add<engine::BoxCollider>().is_trigger = true;
  g.create("Other").add<engine::BoxCollider>().is_trigger = true;
}

TEST_F(RequiredFields, AWiredComponentRunsAndHearsTriggersAndAnUnwiredOneDoesNot) {
  Needy& wired = load([](Needy& n, engine::Engine& g) {
    n.target = g.create("Target");
    n.marks = {g.create("M0")};
    overlap(g);
  });
  EXPECT_TRUE(log.warnings().empty());
  EXPECT_TRUE(wired.wired());
  e.step(kDt);
  EXPECT_TRUE(e.find("Holder")->call("Poke"));
  EXPECT_EQ(trace, (Trace{"N.awake", "N.on_enable", "N.trigger", "N.start@1", "N.update@1", "N.poke"}));

  trace.clear();
  Needy& unwired = load([](Needy&, engine::Engine& g) { overlap(g); });
  const auto first_ends = std::exchange(trace, {});
  EXPECT_EQ(first_ends, (Trace{"N.on_disable", "N.on_destroy"})) << "the wired one's scene unloaded";
  EXPECT_FALSE(unwired.wired());
  e.step(kDt);
  e.step(kDt);
  EXPECT_EQ(trace, Trace{});
}

}  // namespace
