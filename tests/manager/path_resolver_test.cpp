/*
 * Checks how a path resolver turns asset paths into files on a real disk, with each test working
 * in a temporary folder of its own. The tests fill the resolver's folder list, write files and
 * links, and compare what comes back with the text "none" where nothing was found. Host callbacks
 * here are plain functions, so they report through the text they append, through an exception, or
 * through one shared static string. The later tests cover the stricter lookup for paths that come
 * out of a file, which also says where the file is to be read, and the probing for texture places.
 */
#include "calyxon4/manager/path_resolver.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "helpers/files.h"
#include "helpers/manager_fixture.h"
#include "platform/os/file.h"

namespace quorvane::platform::assets {
namespace {

using testing::ElementsAre;

// Appends instead of assigning and then declines, so the text left behind counts the calls: "mark
// " means asked once, "mark mark " would mean asked twice.
bool LeavesAMark(const IString& /*path*/, IString& resolved) {
  resolved.set(UTF8String(resolved.toUTF8() + "mark "));
  return false;
}

// Keeps what earlier callbacks left in `resolved`, so the result also shows that the same string
// is handed on from one callback to the next.
bool KnowsEverything(const IString& path, IString& resolved) {
  resolved.set(UTF8String(resolved.toUTF8() + "host:" + path.toUTF8()));
  return true;
}

// Throws, so a test that registers it and ends normally has shown that the resolver settled the
// matter without callbacks.
bool MustNotBeAsked(const IString& path, IString& /*resolved*/) { throw std::logic_error(path.toUTF8()); }

/// What AnswersTheCallbackAnswer answers for any path.
std::string& CallbackAnswer() {
  // Outlives the single test, so a test that registers AnswersTheCallbackAnswer sets it before the
  // first lookup.
  static std::string answer;
  return answer;
}

bool AnswersTheCallbackAnswer(const IString& /*path*/, IString& resolved) {
  resolved.set(UTF8String(CallbackAnswer()));
  return true;
}

class PathResolverTest : public testing::Test {
 protected:
  std::vector<std::string> SearchFolders() const { return test::SearchFoldersOf(resolver_); }

  std::string Resolved(std::string_view path) const {
    return std::string(resolver_.Resolve(path).value_or("none"));
  }

  // Declared before resolver_, so it is destroyed after it.
  test::TempFolder disk_;
  PathResolver resolver_;
};

TEST_F(PathResolverTest, AcceptsAbsoluteFoldersLessOneSeparator) {
  // A folder need not exist to be accepted. Exactly one trailing separator goes, so "/two//"
  // becomes "/two/", while the root "/" stays whole. "/no/such/" and "/no/such" end up equal and
  // are both kept: the list allows duplicates.
  for (const char* folder : {"/no/such/", "/", "/two//", R"(C:\data\)", "/no/such"}) {
    EXPECT_TRUE(resolver_.AddSearchPath(UTF8String(folder))) << folder;
  }
  EXPECT_FALSE(resolver_.AddSearchPath(UTF8String("textures")));
  // The path names an existing file, and the separator at its end does not make it pass for a
  // folder.
  EXPECT_FALSE(resolver_.AddSearchPath(UTF8String(disk_.Write("file", "") + "/")));
  EXPECT_THAT(SearchFolders(), ElementsAre("/no/such", "/", "/two/", R"(C:\data)", "/no/such"));
}

TEST_F(PathResolverTest, InsertsAndRemovesByPosition) {
  // A position past the end appends, even on an empty list. The list grows as [/a], [/b, /a], [/b,
  // /c, /a], and the largest 64-bit position then puts the second "/b" last instead of wrapping
  // round to the front.
  resolver_.InsertSearchPath(9, UTF8String("/a"));
  resolver_.InsertSearchPath(0, WideString(u"/b"));
  resolver_.InsertSearchPath(1, UTF8String("/c"));
  resolver_.InsertSearchPath(~std::uint64_t{0}, UTF8String("/b"));
  EXPECT_THAT(SearchFolders(), ElementsAre("/b", "/c", "/a", "/b"));

  // Four entries have the positions 0 to 3, so 4 is refused. Removing position 1 leaves [/b, /a,
  // /b]; removal by name then takes only the first "/b", and an unlisted name changes nothing.
  EXPECT_FALSE(resolver_.RemoveSearchPath(4));
  EXPECT_TRUE(resolver_.RemoveSearchPath(1));
  resolver_.RemoveSearchFolder("/b");
  resolver_.RemoveSearchFolder("/unlisted");
  EXPECT_THAT(SearchFolders(), ElementsAre("/a", "/b"));
}

TEST_F(PathResolverTest, TheFirstFolderThatHasThePathWins) {
  const std::string expected = disk_.Write("two/a/b.png", "");
  disk_.Write("three/a/b.png", "");
  // No file is written under "one", so the search has to pass over a folder that does not exist,
  // listed twice, before it reaches "two".
  for (const char* folder : {"one", "one", "two", "three"}) resolver_.AddSearchFolder(disk_ / folder);
  resolver_.AddResolveCallback(&MustNotBeAsked);

  // A backslash counts as a separator. Folders are found as well as files, and the answer comes
  // back normalized, without "..", "." or a trailing separator. The empty path gives nothing, and
  // the throwing callback shows that it is not even passed on.
  EXPECT_EQ(Resolved(R"(a\b.png)"), expected);
  EXPECT_EQ(Resolved("a/../a/"), disk_ / "two/a");
  EXPECT_EQ(Resolved(disk_ / "three/../two/./a/b.png"), expected);
  EXPECT_EQ(Resolved(""), "none");
}

TEST_F(PathResolverTest, APathThatClimbsAboveTheRootIsNotFound) {
  // The operating system takes "/.." for "/" and would open this existing file; the resolver
  // refuses the path instead.
  EXPECT_EQ(Resolved("/.." + disk_.Write("a.png", "")), "none");
}

TEST_F(PathResolverTest, CallbacksAreAskedOnceEachUntilOneKnows) {
  // Adding an empty callback or the same one twice still reports success. The single "mark " below
  // shows that the empty one is passed over and the repeated one is asked once.
  for (const auto callback : {&LeavesAMark, IPathResolver::ResolveCallback{}, &LeavesAMark}) {
    EXPECT_TRUE(resolver_.AddResolveCallback(callback));
  }
  UTF8String resolved;
  EXPECT_FALSE(resolver_.Resolve(UTF8String("a.png"), resolved));
  // The caller's string keeps what a callback wrote even though the lookup failed.
  EXPECT_EQ(resolved.view(), "mark ");

  resolver_.AddResolveCallback(&KnowsEverything);
  resolver_.AddResolveCallback(&MustNotBeAsked);
  // The callback receives the path already normalized, without its trailing separator. Its yes
  // ends the round, so the throwing callback behind it is not reached.
  EXPECT_EQ(Resolved("/no/such/"), "mark host:/no/such");
}

TEST_F(PathResolverTest, APathFromAFileIsSoughtOnlyInTheHostsFoldersAndItsOwn) {
  for (const char* file : {"theirs/theirs.png", "theirs/both.png", "host/both.png", "host/sub/host.png",
                           "own/own.png", "installed/installed.png", "private/secret.png"}) {
    disk_.Write(file, file);
  }
  // The way a folder is added matters here: ResolveInside searches those from AddSearchPath, not
  // those from AddSearchFolder. "theirs" comes first in the list, yet "both.png" is expected from
  // "host".
  resolver_.AddSearchFolder(disk_ / "theirs");
  resolver_.AddSearchPath(UTF8String(disk_ / "host"));
  resolver_.AddSearchFolder(disk_ / "own");
  const rux::string installed[] = {rux::string(disk_ / "installed")};
  const auto inside = [&](std::string_view path) {
    const std::optional<FoundFile> found = resolver_.ResolveInside(path, disk_ / "own", installed);
    return found ? std::string(found->path) : "none";
  };

  EXPECT_EQ(inside("both.png"), disk_ / "host/both.png");
  EXPECT_EQ(inside(R"(sub\host.png)"), disk_ / "host/sub/host.png");
  EXPECT_EQ(inside("own.png"), disk_ / "own/own.png");
  EXPECT_EQ(inside("installed.png"), disk_ / "installed/installed.png");
  // "sub/../both.png" and the absolute path both lead to a file in the host's folder and are still
  // refused: a path from a file may neither climb nor be absolute, wherever it ends.
  const std::string elsewhere[] = {"theirs.png", "sub/../both.png", "../private/secret.png",
                                   disk_ / "host/both.png", ""};
  for (const std::string& path : elsewhere) {
    EXPECT_EQ(inside(path), "none") << path;
  }

  resolver_.AddResolveCallback(&AnswersTheCallbackAnswer);
  // The same answer is good enough for Resolve but not for ResolveInside, because it lies in none
  // of the folders allowed there.
  CallbackAnswer() = disk_ / "private/secret.png";
  EXPECT_EQ(inside("secret.png"), "none");
  EXPECT_EQ(Resolved("secret.png"), disk_ / "private/secret.png");
  // This answer passes through "host" but ends in the own folder, so it is accepted, and it is
  // returned as the callback wrote it.
  CallbackAnswer() = disk_ / "host/../own/own.png";
  EXPECT_EQ(inside("elsewhere.png"), CallbackAnswer());
  // "hostess" begins with the text "host" without lying in that folder, so a bare comparison of
  // prefixes is not enough.
  CallbackAnswer() = disk_ / "hostess/x.png";
  EXPECT_EQ(inside("elsewhere.png"), "none");
}

TEST_F(PathResolverTest, APathFromAFileFollowsNoLinkOutOfItsOwnFolder) {
  disk_.Write("private/secret.png", "");
  disk_.Write("private/own.png", "");
  disk_.Write("real/media/own.png", "");
  disk_.Write("installed/secret.png", "");
  disk_.Write("installed/installed.png", "");
  // The folders above the media folder are the host's, and so are their links.
  std::filesystem::create_directory_symlink("real", disk_ / "up");
  const std::string media = disk_ / "up/media";
  // Relative targets count from the folder that holds the link. "hop.png" leaves the media folder
  // in two steps, by way of "out.png", whereas "back.png" climbs out and returns to "own.png", so
  // only where a link ends decides. The last three entries are links that stand at a media
  // folder's own name.
  const std::pair<std::string, std::string> links[] = {
      {"real/media/out.png", "../../private/secret.png"},
      {"real/media/folder", "../../private"},
      {"real/media/hop.png", "out.png"},
      {"real/media/alias.png", "own.png"},
      {"real/media/back.png", "../../up/media/own.png"},
      {"host/linked.png", "../private/secret.png"},
      {"absolute", disk_ / "private"},
      {"relative", "private"},
      {"own", "up/media"},
  };
  for (const auto& [link, target] : links) {
    std::filesystem::create_directories(std::filesystem::path(disk_ / link).parent_path());
    std::filesystem::create_symlink(target, disk_ / link);
  }
  resolver_.AddSearchPath(UTF8String(disk_ / "host"));
  // The host may also search the folders that hold the media folders; what it finds through one of those is
  // still the media folder's.
  resolver_.AddSearchPath(UTF8String(disk_.path()));
  resolver_.AddSearchPath(UTF8String(disk_ / "real"));
  // The temporary folder may itself lie behind a link, so the expected source has to be built from
  // the canonical path.
  const std::string real_media = std::filesystem::canonical(disk_ / "real/media").string();
  const rux::string installed[] = {rux::string(disk_ / "installed")};
  // For media files `source` is the canonical target, while a file in the host's folder keeps its
  // path there, link included. "up/media/alias.png" is found through the root search folder but
  // reported under the media folder, since that is the folder it belongs to.
  const struct {
    std::string media_folder;
    std::string path;
    std::string found;   // as the file gave it, in the folder where it was found
    std::string source;  // where the file is read
  } cases[] = {
      {media, "own.png", media + "/own.png", real_media + "/own.png"},
      {media, "alias.png", media + "/alias.png", real_media + "/own.png"},
      {media, "back.png", media + "/back.png", real_media + "/own.png"},
      {media, "out.png", "none", "none"},
      {media, "folder/secret.png", "none", "none"},
      {media, "hop.png", "none", "none"},
      {media, "linked.png", disk_ / "host/linked.png", disk_ / "host/linked.png"},
      {media, "host/linked.png", disk_ / "host/linked.png", disk_ / "host/linked.png"},
      {media, "up/media/alias.png", media + "/alias.png", real_media + "/own.png"},
      {media, "media/alias.png", disk_ / "real/media/alias.png", real_media + "/own.png"},
      {media, "up/media/out.png", "none", "none"},
      {media, "media/out.png", "none", "none"},
      {media, "media/folder/secret.png", "none", "none"},
      // A link at the media folder's own name is not followed, wherever it leads. What it shows is not sought
      // further, since Resolve() shows it; what it does not show is.
      {disk_ / "absolute", "own.png", "none", "none"},
      {disk_ / "relative", "own.png", "none", "none"},
      {disk_ / "own", "own.png", "none", "none"},
      {disk_ / "relative", "secret.png", "none", "none"},
      {disk_ / "absolute", "absolute/own.png", "none", "none"},
      {disk_ / "relative", "relative/secret.png", "none", "none"},
      {disk_ / "own", "own/own.png", "none", "none"},
      {disk_ / "relative", "installed.png", disk_ / "installed/installed.png",
       disk_ / "installed/installed.png"},
  };
  const auto expect = [&](const auto& c) {
    const std::optional<FoundFile> found = resolver_.ResolveInside(c.path, c.media_folder, installed);
    EXPECT_EQ(found ? std::string(found->path) : "none", c.found) << c.media_folder << ": " << c.path;
    EXPECT_EQ(found ? std::string(found->source) : "none", c.source) << c.media_folder << ": " << c.path;
  };
  std::ranges::for_each(cases, expect);

  // A search folder of the host that leads to a media folder under another name leads to what the library
  // shipped there, links and all.
  std::filesystem::create_directory_symlink("absolute", disk_ / "to-absolute");
  std::filesystem::create_directory_symlink("real/media", disk_ / "to-media");
  resolver_.AddSearchPath(UTF8String(disk_ / "to-absolute"));
  resolver_.AddSearchPath(UTF8String(disk_ / "to-media"));
  // The row type has no name, so it is taken from the first table, without the const and the
  // reference. Host folders come before the media folder: "own.png", found in the media folder
  // above, now comes from "to-absolute".
  const std::remove_cvref_t<decltype(cases[0])> through_host_links[] = {
      {disk_ / "absolute", "secret.png", "none", "none"},
      {media, "out.png", "none", "none"},
      {media, "folder/secret.png", "none", "none"},
      // The links of the host's search folders are followed where they lead elsewhere.
      {media, "own.png", disk_ / "to-absolute/own.png", disk_ / "to-absolute/own.png"},
      {media, "alias.png", disk_ / "to-media/alias.png", real_media + "/own.png"},
  };
  std::ranges::for_each(through_host_links, expect);

  // A callback answer that only the media folder holds is judged the same way.
  resolver_.AddResolveCallback(&AnswersTheCallbackAnswer);
  // The files exist, so each refusal is due to a link. "real/media/out.png" names the media folder
  // by another route and is judged like the rest.
  const std::pair<std::string, std::string> refused[] = {
      {media, media + "/out.png"},
      {media, media + "/folder/secret.png"},
      {disk_ / "relative", disk_ / "relative/own.png"},
      {media, disk_ / "real/media/out.png"},
      {disk_ / "absolute", disk_ / "absolute/secret.png"},
  };
  for (const auto& [media_folder, answer] : refused) {
    CallbackAnswer() = answer;
    EXPECT_FALSE(resolver_.ResolveInside("elsewhere.png", media_folder, {})) << answer;
  }
  CallbackAnswer() = media + "/alias.png";
  const std::optional<FoundFile> answered = resolver_.ResolveInside("elsewhere.png", media, {});
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->source, real_media + "/own.png");
}

TEST_F(PathResolverTest, WhatTheMediaFolderHoldsIsReadOnlyWhereItWasJudged) {
  // Both folders hold an "own.png", so the judged path still names a file after the swap below,
  // only another one.
  disk_.Write("media/own.png", "own");
  disk_.Write("private/own.png", "private");
  const std::optional<FoundFile> found = resolver_.ResolveInside("own.png", disk_ / "media", {});
  ASSERT_TRUE(found);
  ASSERT_TRUE(found->read_without_links);

  // The media folder becomes a link between the judgement and the reading.
  std::filesystem::rename(disk_ / "media", disk_ / "moved");
  std::filesystem::create_directory_symlink(disk_ / "private", disk_ / "media");
  // Cleared first, so that the ELOOP below can only come from this open.
  errno = 0;
  EXPECT_FALSE(os::File::OpenWithoutLinks(found->source, os::Access::kRead));
  EXPECT_EQ(errno, ELOOP);
  // The plain open succeeds through the link, which proves that the refusal above was about the
  // link and not about a missing file.
  EXPECT_TRUE(os::File::Open(found->source, os::Access::kRead));
}

TEST_F(PathResolverTest, ProbingListsRelativePlacesWithoutAskingCallbacks) {
  // "6/Mats" also gets the image but is not among the expected places: only particular folders are
  // probed, and in a fixed order.
  for (const char* place : {"3/Mats", "5/Mats", "6/Mats", "Environments/SunAndSky/Presets/3"}) {
    disk_.Write(std::string(place) + "/wood.jpg", "");
  }
  resolver_.AddSearchFolder(disk_.path());
  resolver_.AddResolveCallback(&MustNotBeAsked);

  // The calls share one list and add to it. The probe for "missing.jpg" returns true without
  // finding anything and leaves the earlier entries alone; false is kept for names that cannot be
  // probed, here an empty one and one of 5000 characters.
  std::vector<rux::string> found;
  EXPECT_FALSE(resolver_.ProbeTexturePaths(std::string(5000, 'n'), found));
  EXPECT_TRUE(resolver_.ProbeTexturePaths("wood.jpg", found));
  EXPECT_TRUE(resolver_.ProbeTexturePaths("missing.jpg", found));
  EXPECT_FALSE(resolver_.ProbeTexturePaths("", found));
  EXPECT_THAT(found,
              ElementsAre("3/Mats/wood.jpg", "Environments/SunAndSky/Presets/3/wood.jpg", "5/Mats/wood.jpg"));
  // Shows that the callback was registered and would have thrown if the probing had asked it.
  EXPECT_THROW(Resolved("missing.jpg"), std::logic_error);
}

}  // namespace
}  // namespace quorvane::platform::assets
