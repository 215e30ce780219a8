#include "platform/os/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "helpers/child_process.h"
#include "helpers/files.h"
#include "helpers/process.h"

namespace quorvane::platform::os {
namespace {

namespace stdfs = std::filesystem;

constexpr uid_t kSomebodyElse = 65534;

FileContent Holding(std::string_view text) {
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  return {bytes.size(), [bytes](File& file) { return file.WriteAt(0, bytes); }};
}

/// The file at `path` as it is now; nothing if there is none.
std::optional<FileVersion> Present(const std::string& path) {
  const std::optional<EntryStatus> status = Status(path);
  return status ? std::optional(status->version) : std::nullopt;
}

/// Writes a little, then answers what `mishap` does.
FileContent EndingIn(const std::function<bool()>& mishap) {
  return {100, [mishap](File& file) { return Holding("half").write(file) && mishap(); }};
}

class ReplaceFileTest : public testing::Test {
 protected:
  ~ReplaceFileTest() override { stdfs::permissions(folder_.path(), stdfs::perms::owner_all); }

  void ExpectOnlyTheOldFile() const {
    EXPECT_EQ(test::ReadFile(path_), "the old bytes");
    EXPECT_EQ(test::RunTool({"ls", "-A", folder_.path()}).output, "library\n");
  }

  std::string OwnerAndMode() const { return test::RunTool({"stat", "-c", "%u %g %a", path_}).output; }

  /// The files that saves write beside the library before they rename them.
  std::vector<std::string> SaveFiles() const {
    std::vector<std::string> names = test::FolderListing(folder_.path());
    std::erase_if(names, [](const std::string& name) { return !name.starts_with(".calyxon-save-"); });
    return names;
  }

  /// Whether a process holds the lock on the file `name`, as an outside tool finds.
  bool IsHeld(const std::string& name) const {
    return test::RunTool({"flock", "--nonblock", folder_ / name, "true"}).exit_code != 0;
  }

  const test::TempFolder folder_;
  const std::string path_ = folder_.Write("library", "the old bytes");
};

TEST_F(ReplaceFileTest, KeepsLinkOwnerAndModeAndLeavesReadersTheOldBytes) {
  stdfs::create_symlink("library", folder_ / "link");
  stdfs::permissions(path_, stdfs::perms{0664});
  ASSERT_TRUE(geteuid() != 0 || chown(path_.c_str(), 123, 456) == 0);
  const std::string owner_and_mode = OwnerAndMode();
  std::ifstream reader(path_);

  const std::optional<File> file = ReplaceFile(folder_ / "link", Holding("new"), Present(path_));

  ASSERT_TRUE(file);
  EXPECT_EQ(test::ReadFile(path_), "new");
  EXPECT_EQ(file->Status()->version, Status(path_)->version);
  EXPECT_EQ(OwnerAndMode(), owner_and_mode);
  EXPECT_TRUE(stdfs::is_symlink(folder_ / "link"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "the old bytes");
}

TEST_F(ReplaceFileTest, CreatesAMissingFileWithTheUsualMode) {
  const std::string longest_name = folder_ / std::string(255, 'n');
  ASSERT_TRUE(ReplaceFile(longest_name, Holding("new"), std::nullopt));
  EXPECT_EQ(test::ReadFile(longest_name), "new");
  EXPECT_EQ(stdfs::status(longest_name).permissions(), stdfs::status(path_).permissions());
}

TEST_F(ReplaceFileTest, FailedWritingLeavesOnlyTheOldFile) {
  EXPECT_FALSE(ReplaceFile(path_, EndingIn([] { return false; }), Present(path_)));
  EXPECT_THROW(ReplaceFile(path_, EndingIn([]() -> bool { throw std::runtime_error(""); }), Present(path_)),
               std::runtime_error);
  ExpectOnlyTheOldFile();
}

TEST_F(ReplaceFileTest, ACrashLeavesTheOldBytes) {
  const FileContent fatal = EndingIn([] { return std::raise(SIGKILL) == 0; });
  EXPECT_FALSE(
      test::ChildProcess([&] { return ReplaceFile(path_, fatal, Present(path_)).has_value(); }).Succeeded());
  EXPECT_EQ(test::ReadFile(path_), "the old bytes");
}

TEST_F(ReplaceFileTest, ASaveRemovesWhatKilledSavesLeftButNothingInUseOrOfAnotherUser) {
  // This process's lock counts as another's for the saves: it is held through a description of its own.
  const Descriptor in_use(open(folder_.Write(".calyxon-save-1", "in use").c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_EQ(flock(in_use.get(), LOCK_EX), 0);
  std::vector<std::string> kept = {".calyxon-save-1"};
  if (geteuid() == 0) {
    ASSERT_EQ(chown(folder_.Write(".calyxon-save-2", "theirs").c_str(), kSomebodyElse, kSomebodyElse), 0);
    kept.push_back(".calyxon-save-2");
  }

  // Each save that is killed while it writes leaves its new file, and removes the one before.
  const FileContent fatal = EndingIn([] { return std::raise(SIGKILL) == 0; });
  for (int kill = 0; kill < 2; ++kill) {
    EXPECT_TRUE(test::ChildProcess([&] {
                  return ReplaceFile(path_, fatal, Present(path_)).has_value();
                }).WasKilled());
    EXPECT_EQ(SaveFiles().size(), kept.size() + 1);
  }

  ASSERT_TRUE(ReplaceFile(path_, Holding("new"), Present(path_)));
  EXPECT_EQ(test::ReadFile(path_), "new");
  EXPECT_EQ(SaveFiles(), kept);
}

/// A target of a save, in a folder of its own with the names that saves and its user gave it.
struct NamedTarget {
  const char* name;
  std::vector<std::string> listing_after;  ///< Of the folder, once the target is saved.
};

const NamedTarget kNamedTargets[] = {
    {"library", {".calyxon-save-2", "backup", "library", "other"}},
    // A file whose own name is like that of a save's new file, and which has other names too.
    {".calyxon-save-library", {".calyxon-save-2", ".calyxon-save-library", "backup", "other"}},
};

TEST_F(ReplaceFileTest, ASaveRemovesTheNamesThatSavesGaveItsTargetBesideItsOwnButNoOtherName) {
  for (const NamedTarget& named : kNamedTargets) {
    SCOPED_TRACE(named.name);
    const test::TempFolder folder;
    const std::string target = folder.Write(named.name, "the old bytes");
    // The names that saves give a file by linking their new files to its name: one of the target, left by a
    // save that died or not yet taken away by a live one, and one of another file in the folder.
    const auto give_name = [&](const std::string& file, const std::string& name) {
      return link(file.c_str(), (folder / name).c_str()) == 0;
    };
    const std::string other = folder.Write("other", "the other's bytes");
    ASSERT_TRUE(give_name(target, ".calyxon-save-1") && give_name(target, "backup") &&
                give_name(other, ".calyxon-save-2"));
    // The caller's turn, and the other save's mark, lock the files and so every name of them.
    const Descriptor turn(open(target.c_str(), O_RDONLY | O_CLOEXEC));
    const Descriptor mark(open(other.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(flock(turn.get(), LOCK_EX) == 0 && flock(mark.get(), LOCK_EX) == 0);
    bool kept_while_writing = false;
    const FileContent watched{3, [&](File& file) {
                                kept_while_writing =
                                    stdfs::exists(target) && test::ReadFile(target) == "the old bytes";
                                return Holding("new").write(file);
                              }};

    ASSERT_TRUE(ReplaceFile(target, watched, Present(target)));
    EXPECT_TRUE(kept_while_writing);
    EXPECT_EQ(test::ReadFile(target), "new");
    EXPECT_EQ(test::ReadFile(folder / "backup"), "the old bytes");
    EXPECT_EQ(test::FolderListing(folder.path()), named.listing_after);
  }
}

TEST_F(ReplaceFileTest, ASaveInProgressIsMarkedAndOutlivesTheSavesOfOthers) {
  const std::string other = folder_.Write("other", "the other's old bytes");
  std::vector<bool> held;
  bool other_saved = false;
  const FileContent watched{
      3, [&](File& file) {
        for (const std::string& name : SaveFiles()) held.push_back(IsHeld(name));
        other_saved = ReplaceFile(other, Holding("the other's new bytes"), Present(other)).has_value();
        return Holding("new").write(file);
      }};

  ASSERT_TRUE(ReplaceFile(path_, watched, Present(path_)));
  EXPECT_THAT(held, testing::ElementsAre(true));
  EXPECT_TRUE(other_saved);
  EXPECT_EQ(test::ReadFile(path_), "new");
  EXPECT_EQ(test::ReadFile(other), "the other's new bytes");
  EXPECT_THAT(SaveFiles(), testing::IsEmpty());
}

TEST_F(ReplaceFileTest, RacingSavesInOneFolderNeverRemoveEachOthersFiles) {
  const auto save_often = [&](int racer) {
    return [&, racer] {
      const std::string target = folder_ / ("racer" + std::to_string(racer));
      for (int save = 0; save < 200; ++save) {
        const std::string text = std::to_string(save);
        if (!ReplaceFile(target, Holding(text), Present(target)) || test::ReadFile(target) != text)
          return false;
      }
      return true;
    };
  };
  std::deque<test::ChildProcess> racers;
  for (int racer = 0; racer < 4; ++racer) racers.emplace_back(save_often(racer));
  for (test::ChildProcess& racer : racers) EXPECT_TRUE(racer.Succeeded());
  EXPECT_THAT(SaveFiles(), testing::IsEmpty());
}

TEST_F(ReplaceFileTest, ReplacesOnlyThePredecessorAndMakesAMissingFileOnlyWhereNoneHasAppeared) {
  const std::optional<FileVersion> predecessor = Present(path_);
  const auto theirs = [&] { test::WriteFile(folder_ / "theirs", "their bytes"); };
  struct Case {
    const char* name;
    std::optional<FileVersion> predecessor;
    std::function<void()> before;  ///< What somebody else does before the replacement starts.
    std::function<void()> during;  ///< And while it writes.
    bool replaces;
  };
  const Case cases[] = {
      {"the predecessor", predecessor, [] {}, [] {}, true},
      {"a file where the caller saw none", std::nullopt, [] {}, [] {}, false},
      {"a file that has taken its place", predecessor,
       [&] { theirs(), stdfs::rename(folder_ / "theirs", path_); }, [] {}, false},
      {"a file changed where it is", predecessor, [&] { test::WriteFile(path_, "their bytes"); }, [] {},
       false},
      {"a file that has gone", predecessor, [&] { stdfs::remove(path_); }, [] {}, true},
      {"a file that has gone and appears again", predecessor, [&] { stdfs::remove(path_); },
       [&] { theirs(), stdfs::rename(folder_ / "theirs", path_); }, false},
      {"a file that has never been and appears", std::nullopt, [&] { stdfs::remove(path_); },
       [&] { theirs(), stdfs::rename(folder_ / "theirs", path_); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFile(path_, "the old bytes");
    stdfs::last_write_time(path_, stdfs::last_write_time(path_) - std::chrono::seconds(10));
    const std::optional<FileVersion> seen = c.predecessor ? Present(path_) : std::nullopt;
    c.before();
    const std::optional<std::string> left =
        stdfs::exists(path_) ? std::optional(test::ReadFile(path_)) : std::nullopt;
    const FileContent content{3, [&](File& file) { return c.during(), Holding("new").write(file); }};

    errno = 0;
    EXPECT_EQ(ReplaceFile(path_, content, seen).has_value(), c.replaces);
    if (c.replaces) {
      EXPECT_EQ(test::ReadFile(path_), "new");
    } else {
      EXPECT_EQ(errno, EEXIST);
      EXPECT_EQ(test::ReadFile(path_), left.value_or("their bytes"));
    }
    EXPECT_THAT(SaveFiles(), testing::IsEmpty());
  }
}

TEST_F(ReplaceFileTest, RefusesAReadOnlyFileEvenForRoot) {
  stdfs::permissions(path_, stdfs::perms{0444});
  EXPECT_FALSE(ReplaceFile(path_, Holding("new"), Present(path_)));
  ExpectOnlyTheOldFile();
}

TEST_F(ReplaceFileTest, InAReadOnlyFolderOverwritesOnlyWhenThereIsRoom) {
  stdfs::permissions(path_, stdfs::perms{0666});
  stdfs::permissions(folder_.path(), stdfs::perms{0555});
  const auto replaces_with = [&](const std::string& text) {
    return test::ChildProcess([&] {
             test::GiveUpRoot();
             test::LimitFileSize(1000);
             return ReplaceFile(path_, Holding(text), Present(path_)).has_value();
           })
        .Succeeded();
  };

  EXPECT_FALSE(replaces_with(std::string(1001, 'x')));
  ExpectOnlyTheOldFile();
  // Nothing can be written beyond the limit, even where the file is longer already.
  const std::string longer(1002, 'o');
  folder_.Write("library", longer);
  EXPECT_FALSE(replaces_with(std::string(1001, 'x')));
  EXPECT_EQ(test::ReadFile(path_), longer);
  EXPECT_TRUE(replaces_with("new"));
  EXPECT_EQ(test::ReadFile(path_), "new");
}

}  // namespace
}  // namespace quorvane::platform::os
