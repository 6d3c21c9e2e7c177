// The kit's name globs ('*' and '?') match as fnmatch does.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <string>

#include "scenes/kit.h"

namespace {

// Runs every glob of one list against every name of the other and takes fnmatch, called with no
// flags, as the right answer; fnmatch returns 0 on a match, so its result is compared with 0
// first.
TEST(KitGlob, MatchesAsFnmatch) {
  const char* globs[] = {"", "*", "?", "Key?", "Key*", "*Key", "SOS_Buttons*", "Pattern?*", "a*b*c", "*a*", "**", "a?c*",
                         "roundValue*", "*?"};
  const char* names[] = {"", "Key", "Key1", "Key12", "MyKey", "SOS_Buttons", "SOS_Buttons3", "Pattern", "Pattern7",
                         "abc", "aXbYc", "acb", "a", "abcabc", "roundValue2", "xa"};
  for (const char* glob : globs) {
    for (const char* name : names) {
      EXPECT_EQ(scenes::kit::glob_matches(glob, name), fnmatch(glob, name, 0) == 0) << glob << " on " << name;
    }
  }
}

}  // namespace
