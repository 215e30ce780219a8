#include "platform/os/replace_file.h"

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "helpers/child_process.h"
#include "helpers/files.h"
#include "helpers/process.h"

namespace quorvane::platform::os {
namespace {

namespace stdfs = std::filesystem;

FileContent Holding(std::string_view text) {
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  return {bytes.size(), [bytes](File& file) { return file.WriteAt(0, bytes); }};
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

  const test::TempFolder folder_;
  const std::string path_ = folder_.Write("library", "the old bytes");
};

TEST_F(ReplaceFileTest, KeepsLinkOwnerAndModeAndLeavesReadersTheOldBytes) {
  stdfs::create_symlink("library", folder_ / "link");
  stdfs::permissions(path_, stdfs::perms{0664});
  ASSERT_TRUE(geteuid() != 0 || chown(path_.c_str(), 123, 456) == 0);
  const std::string owner_and_mode = OwnerAndMode();
  std::ifstream reader(path_);

  const std::optional<File> file = ReplaceFile(folder_ / "link", Holding("new"));

  ASSERT_TRUE(file);
  EXPECT_EQ(test::ReadFile(path_), "new");
  EXPECT_EQ(file->Status()->version, Status(path_)->version);
  EXPECT_EQ(OwnerAndMode(), owner_and_mode);
  EXPECT_TRUE(stdfs::is_symlink(folder_ / "link"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "the old bytes");
}

TEST_F(ReplaceFileTest, CreatesAMissingFileWithTheUsualMode) {
  const std::string longest_name = folder_ / std::string(255, 'n');
  ASSERT_TRUE(ReplaceFile(longest_name, Holding("new")));
  EXPECT_EQ(test::ReadFile(longest_name), "new");
  EXPECT_EQ(stdfs::status(longest_name).permissions(), stdfs::status(path_).permissions());
}

TEST_F(ReplaceFileTest, FailedWritingLeavesOnlyTheOldFile) {
  EXPECT_FALSE(ReplaceFile(path_, EndingIn([] { return false; })));
  EXPECT_THROW(ReplaceFile(path_, EndingIn([]() -> bool { throw std::runtime_error(""); })),
               std::runtime_error);
  ExpectOnlyTheOldFile();
}

TEST_F(ReplaceFileTest, ACrashLeavesTheOldBytes) {
  const FileContent fatal = EndingIn([] { return std::raise(SIGKILL) == 0; });
  EXPECT_FALSE(test::ChildProcess([&] { return ReplaceFile(path_, fatal).has_value(); }).Succeeded());
  EXPECT_EQ(test::ReadFile(path_), "the old bytes");
}

TEST_F(ReplaceFileTest, RefusesAReadOnlyFileEvenForRoot) {
  stdfs::permissions(path_, stdfs::perms{0444});
  EXPECT_FALSE(ReplaceFile(path_, Holding("new")));
  ExpectOnlyTheOldFile();
}

TEST_F(ReplaceFileTest, InAReadOnlyFolderOverwritesOnlyWhenThereIsRoom) {
  stdfs::permissions(path_, stdfs::perms{0666});
  stdfs::permissions(folder_.path(), stdfs::perms{0555});
  const auto replaces_with = [&](const std::string& text) {
    return test::ChildProcess([&] {
             test::GiveUpRoot();
             test::LimitFileSize(1000);
             return ReplaceFile(path_, Holding(text)).has_value();
           })
        .Succeeded();
  };

  EXPECT_FALSE(replaces_with(std::string(1001, 'x')));
  ExpectOnlyTheOldFile();
  EXPECT_TRUE(replaces_with("new"));
  EXPECT_EQ(test::ReadFile(path_), "new");
}

}  // namespace
}  // namespace quorvane::platform::os
