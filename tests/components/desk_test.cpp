// The check the signing desk writes: its name and amount.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "components/drive_thru_drawer.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"

namespace {

using Tollbrook::DriveThruDrawer;

// Keeps the engine and the desk together for one test. The three pointers refer to components
// owned by e, so they are good only while the Desk lives.
struct Desk {
  engine::Engine e;
  DriveThruDrawer* desk = nullptr;
  engine::TextMesh* name = nullptr;
  engine::TextMesh* amount = nullptr;

  explicit Desk(std::vector<std::string> names) {
    // Inside a batch nothing wakes until end_batch, so the name list and both text meshes are in
    // place when the desk writes its first check.
    e.begin_batch();
    engine::GameObject& o = e.create("DriveThruDrawer");
    desk = &o.add<DriveThruDrawer>();
    desk->nameList = std::move(names);
    name = &e.create("checkName").add<engine::TextMesh>();
    amount = &e.create("checkAmount").add<engine::TextMesh>();
    desk->checkName = name;
    desk->checkAmount = amount;
    e.end_batch();
  }
};

TEST(Desk, WritesItsCheckWhenCreatedAndRegisters) {
  Desk d({"Ada", "Bo", "Cy"});
  EXPECT_EQ(DriveThruDrawer::Instance(d.e).get(), d.desk);
  EXPECT_FALSE(d.desk->verifiedCheck);
  EXPECT_EQ(d.name->text, d.desk->clientBillName);
  EXPECT_EQ(d.amount->text, "$" + std::to_string(d.desk->clientBillAmount));
}

TEST(Desk, NeverWritesTheLastNameAndAlwaysAThreeDigitAmount) {
  Desk d({"Ada", "Bo", "Cy"});
  std::map<std::string, int> names;
  std::set<int> hundreds;
  // Both start outside 100 to 999, so the first amount replaces them.
  int lowest = 1000, highest = 0;
  // With two names drawn evenly each comes up about 1500 times, and one amount in ninety lies
  // below 110, so the limits below leave chance a wide margin.
  for (int i = 0; i < 3000; ++i) {
    d.desk->NewRound();
    ++names[d.desk->clientBillName];
    const int amount = d.desk->clientBillAmount;
    lowest = std::min(lowest, amount);
    highest = std::max(highest, amount);
    hundreds.insert(amount / 100);
    ASSERT_EQ(d.amount->text.size(), 4u) << d.amount->text;
    ASSERT_EQ(d.amount->text, "$" + std::to_string(amount));
  }
  // count is used because names["Cy"] would insert the entry it looks for.
  EXPECT_EQ(names.count("Cy"), 0u);
  EXPECT_GT(names["Ada"], 1000);
  EXPECT_GT(names["Bo"], 1000);
  EXPECT_GE(lowest, 100);
  EXPECT_LE(highest, 999);
  EXPECT_LT(lowest, 110) << "the whole range is drawn";
  EXPECT_GT(highest, 990);
  // An amount of 457 gives 457 / 100 = 4; the nine results are 1 to 9.
  EXPECT_EQ(hundreds.size(), 9u);
}

TEST(Desk, AListOfOneNameWritesThatNameAndAnEmptyListAnEmptyName) {
  // Leaving out the last name would leave nothing to draw here, so the single name is used after
  // all.
  Desk one({"Ada"});
  EXPECT_EQ(one.desk->clientBillName, "Ada");
  Desk none({});
  EXPECT_EQ(none.desk->clientBillName, "");
  EXPECT_EQ(none.name->text, "");
  EXPECT_GE(none.desk->clientBillAmount, 100);
}

TEST(Desk, ANewRoundClearsTheSignature) {
  Desk d({"Ada", "Bo"});
  d.desk->verifiedCheck = true;
  d.desk->NewRound();
  EXPECT_FALSE(d.desk->verifiedCheck);
}

}  // namespace
