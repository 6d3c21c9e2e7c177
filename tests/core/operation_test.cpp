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
