// Components are known by their class name alone (the driver's "components"
// list and its component search use it), however the class is declared.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace outer::inner {
class Deep : public engine::Component {};
template <class T>
class Holder : public engine::Component {};
}  // namespace outer::inner

namespace {
class Hidden : public engine::Component {};
class SelfNamed : public engine::Component {
 public:
  std::string type_name() const override { return "ChosenName"; }
};
}  // namespace

TEST(TypeName, IsTheClassNameWithoutNamespacesOrTemplateArguments) {
  struct Local : engine::Component {};
  engine::Engine e;
  engine::GameObject& object = e.create("Thing");
  EXPECT_EQ(object.transform().type_name(), "Transform");
  EXPECT_EQ(object.add<outer::inner::Deep>().type_name(), "Deep");
  EXPECT_EQ(object.add<outer::inner::Holder<outer::inner::Deep>>().type_name(), "Holder");
  using Nested = outer::inner::Holder<std::vector<std::pair<int, int>>>;
  EXPECT_EQ(object.add<Nested>().type_name(), "Holder");
  EXPECT_EQ(object.add<Hidden>().type_name(), "Hidden");
  EXPECT_EQ(object.add<Local>().type_name(), "Local");
  EXPECT_EQ(object.add<SelfNamed>().type_name(), "ChosenName");
  // At compile time, too.
  static_assert(engine::detail::unqualified_type_name<outer::inner::Deep>() == "Deep");
}
