/*
 * Checks the sorted container that holds the named objects of an asset. Objects must keep their
 * address while neighbours come and go, assignment must take effect fully or not at all, and a
 * copied property must share its descriptor with the original but not its owner. The tests use the
 * counting heap to force failures and count blocks.
 */
#include "calyxon4/properties/property_group.h"

#include "properties/property_fixture.h"

namespace quorvane::platform::assets {
namespace {

using testing::ElementsAre;
using testing::Pair;

class Group : public PropertyTest {
 protected:
  PropertyGroup Of(std::initializer_list<const char*> names) {
    PropertyGroup group;
    // Each object is its name with an exclamation mark, so a value under the wrong name is easy to
    // spot.
    for (const char* name : names) group.Set(name, registry_->ValueOf(rux::string(name) + "!"));
    return group;
  }

  static std::vector<std::pair<rux::string, rux::string>> Contents(const PropertyGroup& group) {
    std::vector<std::pair<rux::string, rux::string>> contents;
    for (const auto& entry : group) contents.emplace_back(entry.name, entry.object.as<rux::string>());
    return contents;
  }
};

TEST_F(Group, OrdersBySignedBytesAndNeverMovesAnObject) {
  PropertyGroup group = Of({"b"});
  const void* b = group.Find("b")->object.data();
  // In UTF-8 "é" starts with the byte 0xC3, which is negative as a signed char, so it sorts before
  // "a".
  for (const char* name : {"ab", "é", "a", "c"}) group.Set(name, registry_->ValueOf(rux::string("x")));
  // The assigned object comes from the same group, so the source has to stay valid while "a" is
  // replaced.
  group.Set("a", group.Find("b")->object);
  group.Remove("c");
  group.Remove("absent");

  EXPECT_THAT(Contents(group),
              ElementsAre(Pair("é", "x"), Pair("a", "b!"), Pair("ab", "x"), Pair("b", "b!")));
  EXPECT_EQ(group.Find("b")->object.data(), b);
  EXPECT_EQ(group.Find("aa"), nullptr);
  EXPECT_EQ(group.upper_bound("a")->name, "ab");
  EXPECT_EQ(group.Erase(group.lower_bound("a"))->name, "ab");
}

TEST_F(Group, AssignmentCopiesAllOrNothing) {
  const PropertyGroup source = Of({"a", "b"});
  PropertyGroup target = Of({"x"});
  // Copying two entries takes at least four allocations, and a failure at any of these must leave
  // the old content in place.
  for (std::size_t allocations = 0; allocations < 4; ++allocations) {
    heap_.FailAfter(allocations);
    EXPECT_THROW(target.Assign(source), std::bad_alloc);
    EXPECT_THAT(Contents(target), ElementsAre(Pair("x", "x!")));
  }
  target.Assign(source);
  target.Find("a")->object.as<rux::string>() = "changed";
  EXPECT_THAT(Contents(target), ElementsAre(Pair("a", "changed"), Pair("b", "b!")));
  EXPECT_THAT(Contents(source), ElementsAre(Pair("a", "a!"), Pair("b", "b!")));
}

TEST_F(Group, ACopiedPropertyIsOneBlockAndSharesItsDescriptorButNotItsOwner) {
  const AssetPtr asset = NewAsset();
  PropertyBase& original = Add(asset, ValueClass::kScalarValue, "gloss");
  original.set_owner(asset.get());
  original.SetEnabled(false);

  const std::size_t before = heap_.live();
  const PropertyGroup copies = asset->Group(GroupId::kInstance);
  EXPECT_EQ(heap_.live(), before + 1);

  PropertyBase& copy = *copies.FindProperty("gloss");
  EXPECT_FALSE(copy.IsEnabled());
  // The bounds are set on the original after copying, so the copy can refuse 2 and accept 1 only
  // through the shared descriptor.
  original.SetBounds(Between(0, 1).get());
  EXPECT_FALSE(copy.As<IProperty::IScalarValue>()->Set(2, 0));
  EXPECT_TRUE(copy.As<IProperty::IScalarValue>()->Set(1, 0));
  // The copy has no owner, so its accepted change notifies nobody.
  EXPECT_EQ(Fake(asset).value_changes, 0);
}

}  // namespace
}  // namespace quorvane::platform::assets
