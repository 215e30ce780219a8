#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "helpers/child_process.h"
#include "helpers/manager_fixture.h"
#include "helpers/report_log.h"
#include "host/fault_injector.h"

namespace test {
namespace {

using testing::ElementsAre;

constexpr char kFolder[] = "library";
constexpr char kFile[] = "library/materials.zip";
constexpr char kChangedElsewhere[] =
    "Cannot save the library: another program has changed its file since it was opened or saved.";

/// How a save makes a file where there is none, as far as the system allows.
struct Making {
  const char* name;
  int rename_error;  ///< Of a rename that replaces nothing; 0 where there is one.
  int link_error;    ///< Of link(); 0 where the file system has links.
};

constexpr Making kMakings[] = {
    {"by a rename that replaces nothing", 0, 0},
    {"by a link, without such a rename", ENOSYS, 0},
    {"after a last look, without links either", ENOSYS, EPERM},
};

/// While it lives, the system makes files the way `making` says.
class MadeAs {
 public:
  explicit MadeAs(const Making& making) {
    if (making.rename_error != 0) no_rename_.emplace("renameat2", making.rename_error);
    if (making.link_error != 0) no_link_.emplace("link", making.link_error);
  }

 private:
  std::optional<RefusedCall> no_rename_;
  std::optional<RefusedCall> no_link_;
};

/// A library in a folder of its own, whose file goes away while a writer has it open.
class VanishedFileTest : public DemoSchemasTest {
 protected:
  VanishedFileTest() {
    std::filesystem::create_directory(Path(kFolder));
    const auto library = Create(kFile);
    EXPECT_TRUE(AddPreset(library, "first", NewInstance()) && Save(library));
    old_bytes_ = ReadFile(Path(kFile));
  }

  /// Opens the library for writing, adds `preset`, and removes the file.
  Held<IAssetLibrary> EditOfAGoneFile(std::string_view preset, bool on_working_copy = false) {
    WriteFile(Path(kFile), old_bytes_);
    Held<IAssetLibrary> library =
        on_working_copy
            ? Hold(Required(manager().OpenAssetLibraryWorkingCopyForWriting(Utf8(Path(kFile))), kFile))
            : OpenForWriting(kFile);
    EXPECT_TRUE(AddPreset(library, preset, NewInstance()));
    std::filesystem::remove(Path(kFile));
    return library;
  }

  /// Saves an edit of a gone file over and over, while another writer makes the file after one call of the
  /// save, each time a later one. Unless it is `done` by then, that writer still marks the file as a save
  /// does until it returns. Answers whether the other writer made the file first in some round, so that the
  /// save was refused.
  bool RaceAfterEachCall(bool on_working_copy, const Making& making, bool done) {
    const std::string theirs = folder_.Write("theirs.zip", "their bytes");
    bool refused = false;
    for (std::size_t turn = 0;; ++turn) {
      SCOPED_TRACE("after call " + std::to_string(turn));
      Held<IAssetLibrary> library = EditOfAGoneFile("mine", on_working_copy);
      ReportLog log;
      bool made = false;
      bool saved = false;
      std::string failure;
      std::string victim;
      int mark = -1;
      {
        const MadeAs made_as(making);
        const FaultInjector injector(
            [&] {
              made = link(theirs.c_str(), Path(kFile).c_str()) == 0;
              if (made && !done) {
                mark = open(Path(kFile).c_str(), O_RDONLY | O_CLOEXEC);
                EXPECT_EQ(flock(mark, LOCK_EX), 0);
              }
            },
            turn);
        try {
          saved = Save(library);
        } catch (const std::exception& thrown) {
          failure = thrown.what();
        }
        victim = injector.victim();
      }
      if (mark >= 0) close(mark);
      library.reset();
      const ReportLog::Messages errors = log.TakeErrors();

      EXPECT_EQ(failure, "");
      EXPECT_THAT(FolderListing(Path(kFolder)), ElementsAre("materials.zip"));
      if (made && !saved) {
        refused = true;
        EXPECT_THAT(errors, ElementsAre(kChangedElsewhere));
        EXPECT_EQ(ReadFile(Path(kFile)), "their bytes");
      } else {
        EXPECT_TRUE(saved) << testing::PrintToString(errors);
        // Where nothing can refuse in making a file, one that appears just after the last look is replaced.
        if (made) {
          EXPECT_TRUE(making.link_error != 0 && victim == "lstat") << victim;
        }
        EXPECT_THAT(PresetNames(Open(kFile)), ElementsAre("first", "mine"));
      }
      std::filesystem::remove(Path(kFile));
      if (victim.empty()) return refused;
    }
  }

  /// Whether a save has given the library file a name of its own beside it.
  bool HasASecondName() const {
    return std::ranges::any_of(FolderListing(Path(kFolder)), [&](const std::string& name) {
      std::error_code unknown;
      return name.starts_with(".calyxon-save-") &&
             std::filesystem::equivalent(Path(kFolder) + "/" + name, Path(kFile), unknown);
    });
  }

 private:
  std::string old_bytes_;
};

TEST_F(VanishedFileTest, AWriterThatAnotherBeatsToMakingTheFileAgainIsToldThatTheFileHasChanged) {
  for (const bool on_working_copy : {false, true}) {
    for (const Making& making : kMakings) {
      for (const bool done : {true, false}) {
        SCOPED_TRACE(std::string(on_working_copy ? "on a working copy, " : "in place, ") + making.name +
                     (done ? ", the other done" : ", the other still at it"));
        EXPECT_TRUE(RaceAfterEachCall(on_working_copy, making, done)) << "the other writer never came first";
      }
    }
  }
}

TEST_F(VanishedFileTest, ASaveRemovesTheSecondNameThatAKilledSaveGaveTheLibraryAndKeepsItsOtherNames) {
  const Making& by_link = kMakings[1];
  bool left_a_second_name = false;
  for (std::size_t turn = 0; !HasFailure(); ++turn) {
    SCOPED_TRACE("killed at unlink " + std::to_string(turn));
    // A manager that has made no temporary folder yet, so that the child's restart cannot remove it.
    RestartManager();
    LoadDemoSchemas();
    // Each killed child leaves its temporary folders behind, in a root of its own.
    const std::string litter = Path("litter/" + std::to_string(turn));
    std::filesystem::create_directories(litter);
    ChildProcess child([&] {
      const ScopedVariable temporary_root("TMPDIR", litter);
      RestartManager();
      LoadDemoSchemas();
      const Held<IAssetLibrary> library = EditOfAGoneFile("killed");
      const MadeAs made_as(by_link);
      const FaultInjector injector(Fault::kProcessIsKilled, turn, "unlink");
      return Save(library);
    });
    if (!child.WasKilled()) {
      EXPECT_TRUE(child.Succeeded());
      break;
    }

    std::vector<std::string> kept = {"materials.zip"};
    if (std::filesystem::exists(Path(kFile))) {
      left_a_second_name = left_a_second_name || HasASecondName();
      // A name that the library's user gave it.
      std::filesystem::create_hard_link(Path(kFile), Path("library/backup.zip"));
      kept.insert(kept.begin(), "backup.zip");
      const std::string bytes = ReadFile(Path(kFile));
      {
        const auto library = OpenForWriting(kFile);
        EXPECT_TRUE(AddPreset(library, "next", NewInstance()) && Save(library));
      }
      EXPECT_EQ(ReadFile(Path("library/backup.zip")), bytes);
      EXPECT_THAT(PresetNames(Open(kFile)), ElementsAre("first", "killed", "next"));
    } else {
      const auto library = Create(kFile);
      EXPECT_TRUE(AddPreset(library, "next", NewInstance()) && Save(library));
    }
    EXPECT_THAT(FolderListing(Path(kFolder)), testing::ElementsAreArray(kept));
    std::filesystem::remove(Path("library/backup.zip"));
  }
  EXPECT_TRUE(left_a_second_name) << "no kill came between the link and the unlink";
}

}  // namespace
}  // namespace test
