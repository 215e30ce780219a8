#include "calyxon4/manager/path_resolver.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "helpers/files.h"
#include "helpers/manager_fixture.h"

namespace quorvane::platform::assets {
namespace {

using testing::ElementsAre;

bool LeavesAMark(const IString& /*path*/, IString& resolved) {
  resolved.set(UTF8String(resolved.toUTF8() + "mark "));
  return false;
}

bool KnowsEverything(const IString& path, IString& resolved) {
  resolved.set(UTF8String(resolved.toUTF8() + "host:" + path.toUTF8()));
  return true;
}

bool MustNotBeAsked(const IString& path, IString& /*resolved*/) { throw std::logic_error(path.toUTF8()); }

class PathResolverTest : public testing::Test {
 protected:
  std::vector<std::string> SearchFolders() const { return test::SearchFoldersOf(resolver_); }

  std::string Resolved(std::string_view path) const {
    return std::string(resolver_.Resolve(path).value_or("none"));
  }

  test::TempFolder disk_;
  PathResolver resolver_;
};

TEST_F(PathResolverTest, AcceptsAbsoluteFoldersLessOneSeparator) {
  for (const char* folder : {"/no/such/", "/", "/two//", R"(C:\data\)", "/no/such"}) {
    EXPECT_TRUE(resolver_.AddSearchPath(UTF8String(folder))) << folder;
  }
  EXPECT_FALSE(resolver_.AddSearchPath(UTF8String("textures")));
  EXPECT_FALSE(resolver_.AddSearchPath(UTF8String(disk_.Write("file", "") + "/")));
  EXPECT_THAT(SearchFolders(), ElementsAre("/no/such", "/", "/two/", R"(C:\data)", "/no/such"));
}

TEST_F(PathResolverTest, InsertsAndRemovesByPosition) {
  resolver_.InsertSearchPath(9, UTF8String("/a"));
  resolver_.InsertSearchPath(0, WideString(u"/b"));
  resolver_.InsertSearchPath(1, UTF8String("/c"));
  resolver_.InsertSearchPath(~std::uint64_t{0}, UTF8String("/b"));
  EXPECT_THAT(SearchFolders(), ElementsAre("/b", "/c", "/a", "/b"));

  EXPECT_FALSE(resolver_.RemoveSearchPath(4));
  EXPECT_TRUE(resolver_.RemoveSearchPath(1));
  resolver_.RemoveSearchFolder("/b");
  resolver_.RemoveSearchFolder("/unlisted");
  EXPECT_THAT(SearchFolders(), ElementsAre("/a", "/b"));
}

TEST_F(PathResolverTest, TheFirstFolderThatHasThePathWins) {
  const std::string expected = disk_.Write("two/a/b.png", "");
  disk_.Write("three/a/b.png", "");
  for (const char* folder : {"one", "one", "two", "three"}) resolver_.AddSearchFolder(disk_ / folder);
  resolver_.AddResolveCallback(&MustNotBeAsked);

  EXPECT_EQ(Resolved(R"(a\b.png)"), expected);
  EXPECT_EQ(Resolved("a/../a/"), disk_ / "two/a");
  EXPECT_EQ(Resolved(disk_ / "three/../two/./a/b.png"), expected);
  EXPECT_EQ(Resolved(""), "none");
}

TEST_F(PathResolverTest, APathThatClimbsAboveTheRootIsNotFound) {
  EXPECT_EQ(Resolved("/.." + disk_.Write("a.png", "")), "none");
}

TEST_F(PathResolverTest, CallbacksAreAskedOnceEachUntilOneKnows) {
  for (const auto callback : {&LeavesAMark, IPathResolver::ResolveCallback{}, &LeavesAMark}) {
    EXPECT_TRUE(resolver_.AddResolveCallback(callback));
  }
  UTF8String resolved;
  EXPECT_FALSE(resolver_.Resolve(UTF8String("a.png"), resolved));
  EXPECT_EQ(resolved.view(), "mark ");

  resolver_.AddResolveCallback(&KnowsEverything);
  resolver_.AddResolveCallback(&MustNotBeAsked);
  EXPECT_EQ(Resolved("/no/such/"), "mark host:/no/such");
}

TEST_F(PathResolverTest, ProbingListsRelativePlacesWithoutAskingCallbacks) {
  for (const char* place : {"3/Mats", "5/Mats", "6/Mats", "Environments/SunAndSky/Presets/3"}) {
    disk_.Write(std::string(place) + "/wood.jpg", "");
  }
  resolver_.AddSearchFolder(disk_.path());
  resolver_.AddResolveCallback(&MustNotBeAsked);

  std::vector<rux::string> found;
  EXPECT_FALSE(resolver_.ProbeTexturePaths(std::string(5000, 'n'), found));
  EXPECT_TRUE(resolver_.ProbeTexturePaths("wood.jpg", found));
  EXPECT_TRUE(resolver_.ProbeTexturePaths("missing.jpg", found));
  EXPECT_FALSE(resolver_.ProbeTexturePaths("", found));
  EXPECT_THAT(found,
              ElementsAre("3/Mats/wood.jpg", "Environments/SunAndSky/Presets/3/wood.jpg", "5/Mats/wood.jpg"));
  EXPECT_THROW(Resolved("missing.jpg"), std::logic_error);
}

}  // namespace
}  // namespace quorvane::platform::assets
