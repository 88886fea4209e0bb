#include "platform/screen.h"

#include <gtest/gtest.h>

#include "support/headless.h"

namespace talvera {
namespace {

TEST(Screen, ShouldClipTextAtTheRightEdge) {
  Screen s;
  s.Put(3, 76, "ABCDEFG", MakeAttr(0, 7));
  EXPECT_EQ(s.RowText(3, 76, 4), "ABCD");
  s.Put(25, 0, "ignored", 0);
  s.Put(-1, 0, "ignored", 0);
}

TEST(Screen, ShouldRestoreASavedRegionExactly) {
  Screen s;
  s.Put(5, 10, "hello", MakeAttr(1, 7));
  const Screen before = s;
  const ScreenRegion saved = s.Save(4, 8, 6, 20);
  s.Fill(4, 8, 6, 20, 0xB0, MakeAttr(7, 1));
  s.Restore(saved);
  EXPECT_EQ(s, before);
}

TEST(KeyScript, ShouldParseNamesRepeatsAndUtf8) {
  const auto keys = testing::ParseKeys("1ñ{Enter*2}{PgDn}{{");
  const std::vector<Key> expected = {'1', 0xA4, kEnter, kEnter, kPgDn, '{'};
  EXPECT_EQ(keys, expected);
  EXPECT_THROW(testing::ParseKeys("{Nope}"), std::invalid_argument);
}

}  // namespace
}  // namespace talvera
