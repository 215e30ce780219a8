/*
 * Checks the limits that a numeric property can carry and the list of choices it can offer. Bounds
 * are tested for open, closed and absent limits and for combinations that are refused at creation,
 * choice lists for unique names and values, stable order and equality.
 */
#include <cmath>

#include "properties/property_fixture.h"

namespace quorvane::platform::assets {
namespace {

TEST(Bounds, EachLimitIsOpenClosedOrAbsent) {
  // A limit is given as present, value, inclusive, first for the minimum and then for the maximum.
  const ZELKBounds open_below({true, 0, false, true, 10, true});
  EXPECT_FALSE(open_below.IsInBounds(0));
  EXPECT_TRUE(open_below.IsInBounds(10));
  EXPECT_FALSE(open_below.IsInBounds(10.0000001));
  // NaN counts as in bounds, since it compares neither below nor above a limit.
  EXPECT_TRUE(open_below.IsInBounds(std::nan("")));

  const ZELKBounds open_above({true, 0, true, true, 10, false});
  EXPECT_TRUE(open_above.IsInBounds(0));
  EXPECT_FALSE(open_above.IsInBounds(10));

  const ZELKBounds none({});
  EXPECT_TRUE(none.IsInBounds(-1e300) && none.IsInBounds(0) && none.IsInBounds(1e300));
  // The minimum is not marked as present, yet its value alone makes the two unequal.
  EXPECT_FALSE(none.IsEqual(ZELKBounds::CreateChecked({.minimum = 1}).get()));
}

TEST(Bounds, ContradictoryLimitsAreRefusedExceptForAPercentage) {
  EXPECT_FALSE(ZELKBounds::CreateChecked({true, 2, true, true, 1, true}));
  // Equal limits describe one value if both are closed and nothing at all if one is open, so only
  // the latter is refused.
  EXPECT_FALSE(ZELKBounds::CreateChecked({true, 1, true, true, 1, false}));
  EXPECT_TRUE(ZELKBounds::CreateChecked({true, 1, true, true, 1, true}));
  EXPECT_TRUE(ZELKBounds::CreateChecked({true, 2, true, false, 1, true}));

  // A percentage ignores the limits and increment it is given: 9 to 3 in steps of 0.01 becomes the
  // closed range 0 to 1 with an increment of 1.
  const auto percentage = ZELKBounds::CreateChecked({true, 9, false, true, 3, false, 0.01, true});
  ASSERT_TRUE(percentage);
  EXPECT_EQ(percentage->GetIncrementSize(), 1);
  EXPECT_TRUE(percentage->IsInBounds(0) && percentage->IsInBounds(1));
  EXPECT_FALSE(percentage->IsInBounds(-0.1) || percentage->IsInBounds(1.1));
}

using ChoiceList = PropertyTest;

TEST_F(ChoiceList, RefusesATakenNameOrValueAndKeepsItsOrder) {
  const auto list = NewChoices({});
  const auto add = [&](const char* name, std::int32_t value) {
    return list->AddChoice(MakeCounted<ZELKChoice>(name, value, "").get());
  };
  EXPECT_TRUE(add("red", 1));
  EXPECT_FALSE(add("blue", 1));
  EXPECT_FALSE(add("red", 2));
  EXPECT_FALSE(list->AddChoice(nullptr));
  EXPECT_TRUE(add("blue", 2));

  ASSERT_EQ(list->GetCount(), 2u);
  EXPECT_EQ(list->GetChoice(1), list->FindChoice("blue"));
  EXPECT_EQ(list->FindChoice("green"), nullptr);
  EXPECT_EQ(list->GetChoice(2), nullptr);
  // Only the index past the end is logged; a refused choice or a name not found fails silently.
  EXPECT_THAT(log_.errors(), testing::ElementsAre("Invalid index"));
}

TEST_F(ChoiceList, EqualListsHaveOneNameAndOrder) {
  const auto list = NewChoices({1, 2});
  const auto twin = NewChoices({1, 2});
  EXPECT_TRUE(list->IsEqual(twin.get()));
  EXPECT_FALSE(list->IsEqual(NewChoices({2, 1}).get()));
  EXPECT_FALSE(list->IsEqual(nullptr));
  twin->set_name("other");
  EXPECT_FALSE(list->IsEqual(twin.get()));
}

}  // namespace
}  // namespace quorvane::platform::assets
