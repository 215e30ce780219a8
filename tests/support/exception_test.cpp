/*
 * Checks how an exception's message is put together and that a value held in an any comes out
 * under its exact type alone.
 */
#include "rux/common/exception.h"

#include <gmock/gmock.h>

#include "helpers/throws.h"
#include "rux/common/any.h"
#include "rux/common/option.h"

namespace rux {
namespace {

struct sample_fault : exception {};

TEST(Exception, MessageIsTheSiteThenTheDetailsUnseparated) {
  const char* const no_text = nullptr;
  // The null text adds nothing to the message, and the number goes in as decimal digits, sign
  // included.
  const auto fail = [&] { raise<sample_fault>({"store", 175}, "size", -12, no_text, string("/a")); };
  EXPECT_THAT(fail, testing::ThrowsMessage<sample_fault>(testing::StrEq("store(175)size-12/a")));
  EXPECT_STREQ(context_exception<sample_fault>().what(), "");
}

TEST(Any, HandsItsValueOnlyToWhoNamesItsType) {
  any original(option_key{"path", "name"});
  const any copy = original;
  // Gives the original another type; the copy must keep its own option_key.
  original = any(true);

  EXPECT_TRUE(any_cast<bool>(original));
  EXPECT_EQ(any_cast<option_key>(&copy)->name, "name");
  EXPECT_EQ(any_cast<option_value>(&copy), nullptr);
  EXPECT_THAT([&] { any_cast<option_value>(copy); }, test::ThrowsAt<bad_any_cast>(194));
  EXPECT_THAT([] { any_cast<bool>(any()); }, test::ThrowsAt<bad_any_cast>(194));
}

}  // namespace
}  // namespace rux
