#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "helpers/child_process.h"
#include "helpers/manager_fixture.h"

namespace test {
namespace {

constexpr char kFile[] = "materials.zip";
constexpr uid_t kSomebodyElse = 65534;

/// A pipe through which one process tells another, forked after the pipe was made, to go on.
class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe(ends_), 0); }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    for (int& end : ends_) Close(end);
  }

  void Tell() {
    if (ends_[1] >= 0) {
      EXPECT_EQ(write(ends_[1], "!", 1), 1);
    }
    Close(ends_[1]);
  }

  /// Waits until the other process tells, and answers whether it did so before it ended.
  bool Wait() {
    Close(ends_[1]);
    char told = 0;
    return read(ends_[0], &told, 1) == 1;
  }

 private:
  static void Close(int& end) {
    if (end >= 0) close(end);
    end = -1;
  }

  int ends_[2] = {-1, -1};
};

class LeftoversTest : public DemoSchemasTest {
 protected:
  LeftoversTest() {
    const auto library = Create(kFile);
    EXPECT_TRUE(AddPreset(library, "first", NewInstance()) && Save(library));
  }

  static std::string SharedFolder() { return std::string(std::getenv("TMPDIR")) + "/calyxonrun"; }

  /// The folders in which the managers of all processes keep their working copies.
  static std::vector<std::string> ManagerFolders() {
    std::vector<std::string> names = FolderListing(SharedFolder());
    std::erase_if(names, [](const std::string& name) { return !name.starts_with("mgr40_"); });
    return names;
  }

  bool OpenWorkingCopy(bool for_writing) {
    const auto path = Utf8(Path(kFile));
    library_ = Hold(for_writing ? manager().OpenAssetLibraryWorkingCopyForWriting(path)
                                : manager().OpenAssetLibraryWorkingCopy(path));
    return library_ != nullptr;
  }

  Held<IAssetLibrary> library_;
};

TEST_F(LeftoversTest, InitializeRemovesTheFoldersOfEndedManagersOnly) {
  // A manager that no other process has seen yet, whose children make folders of their own.
  RestartManager();
  EXPECT_TRUE(ChildProcess([&] { return OpenWorkingCopy(true) && std::raise(SIGKILL) == 0; }).WasKilled());
  const std::vector<std::string> ended = ManagerFolders();
  EXPECT_EQ(ended.size(), 1u);

  // The pipes close before the child is waited for, whatever fails.
  std::optional<ChildProcess> running;
  Pipe ready;
  Pipe finish;
  running.emplace([&] {
    const bool opened = OpenWorkingCopy(true);
    ready.Tell();
    finish.Wait();
    library_.reset();
    return opened && manager().Shutdown();
  });
  EXPECT_TRUE(ready.Wait());
  EXPECT_TRUE(OpenWorkingCopy(false));
  // Made the way a manager that does not mark its folder makes it: nothing tells whether it is still in use.
  const std::string unmarked = SharedFolder() + "/mgr40_unmarked";
  EXPECT_EQ(mkdir(unmarked.c_str(), 0700), 0);
  const std::string theirs = SharedFolder() + "/mgr40_theirs";
  if (geteuid() == 0) {
    EXPECT_EQ(mkdir(theirs.c_str(), 0700), 0);
    EXPECT_EQ(chown(theirs.c_str(), kSomebodyElse, kSomebodyElse), 0);
  }
  std::vector<std::string> in_use = ManagerFolders();
  if (!ended.empty()) std::erase(in_use, ended.front());
  EXPECT_EQ(in_use.size(), geteuid() == 0 ? 4u : 3u);

  EXPECT_TRUE(manager().Initialize());
  EXPECT_EQ(ManagerFolders(), in_use);

  finish.Tell();
  EXPECT_TRUE(running->Succeeded());
  library_.reset();
  EXPECT_FALSE(manager().Shutdown()) << "the test's own manager is still in use";
  std::filesystem::remove(theirs);
  std::filesystem::remove(unmarked);
}

}  // namespace
}  // namespace test
