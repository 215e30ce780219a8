/*
 * Checks that a hundred default-constructed identifiers are distinct, upper-case version 4 UUIDs,
 * and that passing true to uuid adds nothing but the surrounding braces.
 */
#include "platform/core/uuid.h"

#include <set>

#include <gmock/gmock.h>

namespace quorvane::platform::core {
namespace {

TEST(Uuid, EachIsANewVersion4Identifier) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const QELUUID uuid;
    const std::string text = uuid.uuid(false).toUTF8();
    ASSERT_THAT(text,
                testing::MatchesRegex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"));
    ASSERT_EQ(uuid.uuid(true).toUTF8(), "{" + text + "}");
    ASSERT_TRUE(seen.insert(text).second);
  }
}

}  // namespace
}  // namespace quorvane::platform::core
