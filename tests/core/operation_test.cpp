// Operations called by name, as scene controls, animation events and tween
// completions do: with or without an argument, and unknown names.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "support/log_capture.h"

namespace {

class Counter : public engine::Component {
 public:
  std::vector<std::string> calls;
  Counter() {
    bind("Begin", [this] { calls.push_back("Begin"); });
    bind_with_arg("Pay", [this](const engine::Value& v) { calls.push_back("Pay " + engine::value_as_string(v)); });
  }
};

class Other : public engine::Component {
 public:
  int begun = 0;
  Other() { bind("Begin", [this] { ++begun; }); }
};

TEST(Operations, CallByNameWithAndWithoutArgument) {
  testing_support::LogCapture log;
  engine::Engine e;
  engine::GameObject& object = e.create("Desk");
  Counter& counter = object.add<Counter>();
  Other& other = object.add<Other>();

  EXPECT_TRUE(object.call("Begin"));
  EXPECT_TRUE(object.call("Pay", 30));
  EXPECT_TRUE(object.call("Pay", std::string("cash")));
  EXPECT_TRUE(object.call("Pay"));
  EXPECT_TRUE(object.has_operation("Pay"));
  EXPECT_EQ(counter.calls, (std::vector<std::string>{"Begin", "Pay 30", "Pay cash", "Pay "}));
  EXPECT_EQ(other.begun, 0) << "the first component that binds a name answers it";
  EXPECT_TRUE(log.warnings().empty());

  // Once that component is being destroyed, the next one answers.
  e.destroy(counter);
  EXPECT_TRUE(object.call("Begin"));
  EXPECT_EQ(other.begun, 1);
}

TEST(Operations, UnknownNameWritesOneWarningAndChangesNothing) {
  testing_support::LogCapture log;
  engine::Engine e;
  engine::GameObject& object = e.create("Desk");
  Counter& counter = object.add<Counter>();
  const struct {
    const char* name;
  } cases[] = {{"Fly"}, {"begin"}, {"Begin "}, {""}};
  for (const auto& c : cases) {
    log.reset();
    EXPECT_FALSE(object.call(c.name, 5)) << c.name;
    const auto warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 1u) << c.name;
    EXPECT_NE(warnings[0].find("'" + std::string(c.name) + "'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Desk"), std::string::npos) << warnings[0];
  }
  EXPECT_TRUE(counter.calls.empty()) << "names are compared exactly";
}

}  // namespace

namespace {

// What a tween's completion hands over about the object it moved.
class Mover : public engine::Component {
 public:
  engine::GameObject* moved = nullptr;
  std::string word;
  int calls = 0;
  Mover() {
    bind_with_arg("Arrived", [this](const engine::Value& v) {
      ++calls;
      moved = engine::value_as_object(v);
      word = engine::value_as_string(v);
    });
  }
};

TEST(Operations, AnArgumentCarriesAnObjectAloneOrWithAWord) {
  testing_support::LogCapture log;
  engine::Engine e;
  Mover& mover = e.create("Manager").add<Mover>();
  engine::GameObject& car = e.create("Car");

  EXPECT_TRUE(mover.game_object().call("Arrived", engine::Ref<engine::Object>(&car)));
  EXPECT_EQ(mover.moved, &car);
  EXPECT_EQ(mover.word, "");
  EXPECT_TRUE(mover.game_object().call("Arrived", engine::ObjectRecord{engine::Ref<engine::Object>(&car), "male_idle_breath"}));
  EXPECT_EQ(mover.moved, &car);
  EXPECT_EQ(mover.word, "male_idle_breath");

  // A component is an Object too, but not a game object: no object comes back.
  EXPECT_TRUE(mover.game_object().call("Arrived", engine::Ref<engine::Object>(&mover)));
  EXPECT_EQ(mover.moved, nullptr);
  EXPECT_TRUE(mover.game_object().call("Arrived", 7));
  EXPECT_EQ(mover.moved, nullptr);

  // Kept past the object's end, the argument names nothing.
  const engine::Value kept = engine::ObjectRecord{engine::Ref<engine::Object>(&car), "idle"};
  e.destroy(car);
  e.step(1.0f / 60.0f);
  EXPECT_EQ(engine::value_as_object(kept), nullptr);
  EXPECT_EQ(engine::value_as_string(kept), "idle");
  EXPECT_EQ(mover.calls, 4);
}

}  // namespace
