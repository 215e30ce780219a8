/*
 * Checks how libraries are saved, reopened and reloaded when the disk is full, the file is
 * read-only, moved or damaged, or other writers are at work. Each test starts from a.zip with one
 * preset, "first", and judges the outcome by the file's bytes, the folder's listing, the preset
 * names and the reported errors. Two ways of writing are compared throughout: a working copy holds
 * a lock file from opening to closing, while a library opened in place shows no lock between saves
 * and finds out at the save that another writer came first. Other writers are played by a second
 * manager or by child processes.
 */
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include <gmock/gmock.h>

#include "calyxon4/manager/asset_library_manager.h"
#include "helpers/bytes.h"
#include "helpers/child_process.h"
#include "helpers/report_log.h"
#include "helpers/zip_tool.h"
#include "manager/library_fixture.h"
#include "platform/os/file_system.h"

namespace quorvane::platform::assets {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

constexpr char kFile[] = "a.zip";

constexpr char kChangedElsewhere[] =
    "Cannot save the library: another program has changed its file since it was opened or saved.";
constexpr char kWrittenElsewhere[] = "Cannot save the library while another program is writing its file.";
/// The most bytes that a library's file name may have, so that its lock file's name takes no more than the
/// 255 that the system allows.
constexpr std::size_t kLongestLockableName = 255 - 4;

// The tail that a system error adds to a message, such as ": File too large" for EFBIG on Linux.
std::string Reason(int error) { return std::string(": ") + std::strerror(error); }

/// While it lives, no file can be written beyond `bytes`.
class FullDisk {
 public:
  // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
  // the soft one again without special rights.
  explicit FullDisk(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    const rlimit limit{bytes, before_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back before the signal's handler does, so there is no moment at which the low
  // limit applies and the signal could end the process.
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, handler_);
  }

 private:
  rlimit before_{};
  // The initialiser runs before the constructor's body, so the signal is ignored by the time the
  // limit applies. A write beyond the limit then fails with EFBIG instead of ending the process.
  void (*handler_)(int) = std::signal(SIGXFSZ, SIG_IGN);
};

class LibraryFileTest : public LibraryTest {
 protected:
  LibraryFileTest() { MakeLibrary(kFile, "id"); }

  std::string Bytes() { return ReadFile(Path(kFile)); }

  /// Asks an outside tool, which would create a missing lock file.
  bool IsLocked() {
    const std::string lock = Path(kFile) + ".lck";
    // A lock file that merely exists does not count: flock -n fails at once if somebody holds the
    // lock, and succeeds on a file left behind by a dead process.
    return std::filesystem::exists(lock) && RunTool({"flock", "-n", lock, "true"}).exit_code != 0;
  }

  /// Saves as another process would: through a manager of its own.
  void SomebodyElseAdds(std::string_view preset, bool on_working_copy = false) {
    // The second manager shares no open library with the fixture's, so the fixture's libraries
    // learn of this save through the file alone.
    AssetLibraryManager other;
    IAssetLibrary* library = Required(OpenForWritingIn(other, on_working_copy), kFile);
    EXPECT_TRUE(AddPreset(library, preset, Instantiate(library, "first")) && other.SaveAssetLibrary(library));
    other.CloseAssetLibrary(library);
  }

  /// Null if `owner` refuses.
  IAssetLibrary* OpenForWritingIn(AssetLibraryManager& owner, bool on_working_copy) {
    const auto path = Utf8(Path(kFile));
    return on_working_copy ? owner.OpenAssetLibraryWorkingCopyForWriting(path)
                           : owner.OpenAssetLibraryForWriting(path);
  }

  static std::string WorkingCopiesFolder() {
    return AssetLibraryManager::Instance().GetTempFs().resourcePath().c_str() + std::string(".copy/");
  }

  static std::vector<std::string> WorkingCopies() { return FolderListing(WorkingCopiesFolder()); }
};

/// The parameter is whether the library is open on a working copy.
class BothModesTest : public LibraryFileTest, public testing::WithParamInterface<bool> {
 protected:
  // The raw pointer leaves one Held, passes through Required, and is owned by the new Held again.
  Held<IAssetLibrary> Reader() { return Hold(Required(TryOpen(kFile, GetParam(), false).release(), kFile)); }
  Held<IAssetLibrary> Writer() { return Hold(Required(TryOpen(kFile, GetParam(), true).release(), kFile)); }

  Held<IAssetLibrary> CreateNew(std::string_view file, std::uint32_t embed_option = 0) {
    if (!GetParam()) return Create(file, "", embed_option);
    return Hold(
        Required(manager().CreateAssetLibraryWorkingCopy(Utf8(Path(file)), Utf8(), embed_option), file));
  }

  // A failed save either answers false or throws, depending on where it fails. Tests that only
  // need to know that it failed use this, so that an exception does not end them.
  bool TrySave(const Held<IAssetLibrary>& library) try {
    return Save(library);
  } catch (const std::exception&) {
    return false;
  }
};

INSTANTIATE_TEST_SUITE_P(, BothModesTest, testing::Bool(),
                         [](const auto& mode) { return mode.param ? "WorkingCopy" : "InPlace"; });

TEST_P(BothModesTest, OnlyASaveChangesTheFile) {
  const std::string before = Bytes();
  // The writer is a temporary that is closed at the end of this statement, without a save, so the
  // preset must not reach the file.
  EXPECT_TRUE(AddPreset(Writer(), "dropped", NewInstance()));
  EXPECT_EQ(Bytes(), before);
  {
    const auto library = Writer();
    EXPECT_EQ(library->IsWorkingCopy(), GetParam());
    // A writer in place holds no lock while it is merely open; a writer on a working copy holds it
    // until it closes or gives up write access.
    EXPECT_EQ(IsLocked(), GetParam());
    for (const char* preset : {"second", "third"}) {
      EXPECT_TRUE(AddPreset(library, preset, NewInstance()) && Save(library));
    }
    EXPECT_EQ(WorkingCopies().size(), GetParam() ? 1 : 0);
  }
  // Closing takes away both the lock file and the working copy, and no temporary file of a save
  // remains.
  EXPECT_THAT(FolderListing(folder_.path()), ElementsAre(kFile));
  EXPECT_THAT(WorkingCopies(), ElementsAre());
  EXPECT_TRUE(UnzipAccepts(Bytes()));
  EXPECT_THAT(PresetNames(Reader()), ElementsAre("first", "second", "third"));
}

TEST_P(BothModesTest, AReaderKeepsItsEditsInMemoryUntilItIsReopened) {
  const std::string before = Bytes();
  {
    const auto library = Reader();
    EXPECT_FALSE(library->IsReadOnly());
    EXPECT_TRUE(AddPreset(library, "second", NewInstance()));
    // The library is not read-only and accepts edits, but it was opened for reading, and that
    // alone refuses the save.
    EXPECT_FALSE(Save(library));
    EXPECT_FALSE(IsLocked());
    EXPECT_EQ(Bytes(), before);

    ASSERT_TRUE(ReopenForWriting(library));
    EXPECT_EQ(IsLocked(), GetParam());
    // On a working copy the first reopening already holds the lock, so the second fails. In place
    // no lock is kept, and reopening again succeeds.
    EXPECT_EQ(ReopenForWriting(library), !GetParam()) << "a lock cannot be taken twice";
    // This writes "second", which was added while the library was open for reading: reopening
    // keeps the edits made in memory.
    EXPECT_TRUE(Save(library));

    ASSERT_TRUE(ReopenReadOnly(library));
    // Going back to reading gives up the lock, and its file disappears with it.
    EXPECT_THAT(FolderListing(folder_.path()), ElementsAre(kFile));
    EXPECT_FALSE(Save(library));
    ASSERT_TRUE(ReopenForWriting(library));
    EXPECT_TRUE(AddPreset(library, "third", NewInstance()) && Save(library));
  }
  const auto library = Reader();
  for (const char* preset : {"first", "second", "third"}) {
    EXPECT_EQ(GetScalar(Preset(library, preset), "depth"), 2);
  }
}

TEST_P(BothModesTest, AReadOnlyFileCanOnlyBeRead) {
  SetWritable(kFile, false);
  ReportLog log;
  EXPECT_EQ(TryOpen(kFile, GetParam(), true), nullptr);
  // The two ways differ in what they report: in place the refusal is explained, on a working copy
  // it yields null and no message.
  EXPECT_EQ(log.TakeErrors(),
            GetParam() ? ReportLog::Messages()
                       : ReportLog::Messages{"Cannot open a read-only asset library for writing."});

  const auto library = Reader();
  EXPECT_TRUE(library->IsReadOnly());
  // This asks for a working copy in both modes because that refusal is silent, so the log below
  // holds the message of ReopenForWriting alone.
  EXPECT_EQ(TryOpen(kFile, true, true), nullptr);
  EXPECT_FALSE(ReopenForWriting(library));
  EXPECT_THAT(log.TakeErrors(), ElementsAre("Cannot reopen a read-only asset library for writing."));

  SetWritable(kFile, true);
  EXPECT_TRUE(ReopenForWriting(library));
  EXPECT_FALSE(library->IsReadOnly());
  // Write access that was granted earlier does not help: the permission is looked at again when
  // the library is saved.
  SetWritable(kFile, false);
  const std::string before = Bytes();
  EXPECT_FALSE(Save(library));
  EXPECT_EQ(Bytes(), before);
}

TEST_P(BothModesTest, TheReadOnlyMarkIsSavedOnce) {
  {
    const auto library = Writer();
    EXPECT_TRUE(library->SetReadOnly());
    // With its folder gone the save fails. The mark must still be pending afterwards, so that the
    // repeated save can write it; the one after that is refused because the mark is now in force.
    std::filesystem::rename(folder_.path(), folder_.path() + "-away");
    EXPECT_FALSE(TrySave(library));
    std::filesystem::rename(folder_.path() + "-away", folder_.path());
    EXPECT_TRUE(Save(library));
    EXPECT_FALSE(Save(library));
  }
  EXPECT_EQ(TryOpen(kFile, GetParam(), true), nullptr);
  const auto library = Reader();
  // The file's permissions still allow writing here. It is the mark stored in the library that
  // makes it read-only for later openings.
  EXPECT_TRUE(library->IsReadOnly());
  EXPECT_FALSE(ReopenForWriting(library));
}

TEST_P(BothModesTest, ALibraryThatWasNeverSavedCannotBeReopened) {
  {
    const auto library = CreateNew("new.zip");
    AddPreset(library, "kept", NewInstance());
    EXPECT_FALSE(ReopenReadOnly(library));
    EXPECT_FALSE(ReopenForWriting(library));
    // Creating a library in place makes its file at once. On a working copy only the lock file
    // appears beside it until the first save. Neither can be reopened before that save.
    EXPECT_EQ(std::filesystem::exists(Path("new.zip")), !GetParam());
    EXPECT_EQ(std::filesystem::exists(Path("new.zip.lck")), GetParam());
    EXPECT_TRUE(Save(library));
    EXPECT_TRUE(ReopenReadOnly(library));
  }
  EXPECT_THAT(PresetNames(Open("new.zip")), ElementsAre("kept"));
}

TEST_P(BothModesTest, FailedSaveLeavesTheOldFileAndCanBeRepeated) {
  // Random bytes hardly compress, so the archive needs more than 50,000 bytes and none of the
  // limits below leaves room for it.
  const std::string image = RandomBytes(50'000);
  const TempFolder images;
  {
    const auto library = CreateNew("b.zip", kEmbedFiles);
    const auto texture = NewInstance("BitmapSchema");
    SetTexts(texture, "image", {images.Write("image.png", image)});
    ASSERT_TRUE(AddPreset(library, "first", texture) && Save(library));
  }
  std::filesystem::rename(Path("b.zip"), Path(kFile));
  const std::string before = Bytes();
  {
    const auto library = Writer();
    // Taken while the writer is open, so that on a working copy the lock file belongs to the
    // expected listing.
    const auto listing = FolderListing(folder_.path());
    AddPreset(library, "second", NewInstance());
    // The limits stop the save at different points: before the first byte, part of the way
    // through, and near the end. After each of them the library must still be usable for the next
    // try.
    for (const rlim_t room : {0, 20'000, 50'000}) {
      const FullDisk disk(room);
      EXPECT_FALSE(TrySave(library));
    }
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(FolderListing(folder_.path()), listing);
    EXPECT_FALSE(ReopenReadOnly(library)) << "the file lacks the records that the engine has written";
    EXPECT_TRUE(Save(library));
  }
  RestartManager();
  const auto library = Reader();
  EXPECT_EQ(GetScalar(Preset(library, "second"), "gloss"), 0.5);
  EXPECT_EQ(ReadResource(library, GetText(Preset(library, "first"), "image")), image);
}

TEST_P(BothModesTest, AFailedSaveSaysWhy) {
  const auto library = Writer();
  AddPreset(library, "second", NewInstance());
  {
    const FullDisk disk(0);
    // The message names the file that could not be written, which is the copy in the temporary
    // folder or the library's own path.
    const std::string written = GetParam() ? "/.copy/copy" : Path(kFile);
    EXPECT_THAT([&] { Save(library); },
                testing::ThrowsMessage<std::exception>(testing::AllOf(
                    StartsWith(GetParam() ? "torvek/src/common/file_archive(188)" : "assetLibrary(211)"),
                    HasSubstr(written), HasSubstr(Reason(EFBIG)))));
  }

  const std::string away = folder_.path() + "-away";
  std::filesystem::rename(folder_.path(), away);
  ReportLog log;
  // A working copy lies outside the moved folder, so it can still be written; the failure comes
  // when the result has to go to the library's path, and is reported with an answer of false. In
  // place there is nowhere to write, and the save throws.
  if (GetParam()) {
    EXPECT_FALSE(Save(library));
    EXPECT_THAT(log.TakeErrors(),
                ElementsAre("Cannot save the asset library to " + Path(kFile) + Reason(ENOENT)));
  } else {
    EXPECT_THAT([&] { Save(library); }, testing::ThrowsMessage<std::exception>(
                                            StartsWith("assetLibrary(211)" + Path(kFile) + Reason(ENOENT))));
  }
  std::filesystem::rename(away, folder_.path());
  EXPECT_TRUE(Save(library));
}

TEST_P(BothModesTest, ASaveThatAnswersFalseSaysWhy) {
  ReportLog log;
  // The reader is a temporary, closed again before the writer below is opened.
  EXPECT_FALSE(Save(Reader()));
  EXPECT_THAT(log.TakeErrors(), ElementsAre("Cannot save an asset library that is open for reading."));

  const auto library = Writer();
  SetWritable(kFile, false);
  EXPECT_FALSE(Save(library));
  EXPECT_THAT(log.TakeErrors(), ElementsAre("Cannot save the asset library: its file is read-only."));
  SetWritable(kFile, true);

  ASSERT_TRUE(library->SetReadOnly() && Save(library));
  EXPECT_FALSE(Save(library));
  EXPECT_THAT(log.TakeErrors(), ElementsAre("Cannot save an asset library that is marked read-only."));

  // A null library is a permitted argument: the answer is false, with a reason, and nothing is
  // thrown.
  EXPECT_FALSE(manager().SaveAssetLibrary(nullptr));
  EXPECT_THAT(log.TakeErrors(), ElementsAre("Cannot save an asset library that is not open."));
}

TEST_P(BothModesTest, DeathInMidSaveLeavesTheOldFileAndNoLock) {
  const std::string before = Bytes();
  AssetLibraryManager::Instance().GetTempFs();
  ChildProcess victim([&] {
    const auto library = Writer();
    AddPreset(library, "second", NewInstance());
    // Once the new file is written, and before it takes the old one's place.
    KillAtSystemCall(SYS_fsync);
    TrySave(library);
    return false;
  });
  EXPECT_TRUE(victim.WasKilled());
  EXPECT_EQ(Bytes(), before);
  // The killed process could not clean up, so the lock file of a working copy remains. The system
  // drops the lock itself when the process ends, which is why the writer on the next line gets in.
  EXPECT_EQ(std::filesystem::exists(Path("a.zip.lck")), GetParam());
  EXPECT_TRUE(Save(OpenCopy(kFile, true)));
}

TEST_P(BothModesTest, ASaveBeyondTheFileSizeLimitFailsAsOnAFullDiskAndCanBeRepeated) {
  const std::string before = Bytes();
  AssetLibraryManager::Instance().GetTempFs();
  // The system ends a process that writes beyond its limit, unless the process has said otherwise.
  ChildProcess host([&] {
    const auto library = Writer();
    const auto listing = FolderListing(folder_.path());
    const auto copies = WorkingCopies();
    AddPreset(library, "second", NewInstance());
    // The old file would just fit, but the one with a further preset does not. The limit is set
    // inside the child, so the test's own process is not bound by it.
    LimitFileSize(before.size());
    std::string why;
    try {
      Save(library);
    } catch (const std::exception& failure) {
      // If Save returns without throwing, this stays empty and the check for the reason fails.
      why = failure.what();
    }
    const std::string written = GetParam() ? "/.copy/copy" : Path(kFile);
    const bool failed = why.ends_with(Reason(EFBIG)) && why.find(written) != std::string::npos;
    // Everything is compared before the limit is lifted, since the repeated save below changes the
    // file.
    const bool left_alone =
        Bytes() == before && FolderListing(folder_.path()) == listing && WorkingCopies() == copies;
    LiftFileSizeLimit();
    return failed && left_alone && Save(library);
  });
  EXPECT_TRUE(host.Succeeded());
  EXPECT_THAT(PresetNames(Reader()), ElementsAre("first", "second"));
}

TEST_P(BothModesTest, SavingThroughALinkReplacesItsTargetAndKeepsTheMode) {
  using std::filesystem::perms;
  // This is 0640, which differs from the usual 0644 of a new file, so a save that forgot to carry
  // the mode over would show.
  const perms mode = perms::owner_read | perms::owner_write | perms::group_read;
  std::filesystem::rename(Path(kFile), Path("target.zip"));
  permissions(Path("target.zip"), mode);
  // The link's target is relative and so is looked up in the link's own folder. A save that
  // renamed its new file onto the link would turn a.zip into a plain file and leave target.zip
  // old.
  std::filesystem::create_symlink("target.zip", Path(kFile));
  {
    const auto library = Writer();
    EXPECT_TRUE(AddPreset(library, "second", NewInstance()) && Save(library));
  }
  EXPECT_TRUE(std::filesystem::is_symlink(Path(kFile)));
  EXPECT_EQ(std::filesystem::status(Path("target.zip")).permissions(), mode);
  EXPECT_THAT(PresetNames(Open("target.zip")), ElementsAre("first", "second"));
}

TEST_P(BothModesTest, ASaveKeepsWhatAnotherProgramWroteMeanwhile) {
  const std::string ours = Bytes();
  MakeLibrary("theirs.zip", "theirs");
  const std::string theirs = ReadFile(Path("theirs.zip"));
  // Another program may write the file where it is, or put a new one in its place.
  const std::function<void()> ways[] = {
      [&] { folder_.Write(kFile, theirs); },
      [&] {
        // The comma makes both calls one statement: the copy is completed under another name
        // first, and the rename then puts a different file in the library's place in one step.
        std::filesystem::copy_file(Path("theirs.zip"), Path("new.zip")),
            std::filesystem::rename(Path("new.zip"), Path(kFile));
      },
  };
  for (const auto& write_theirs : ways) {
    // Each way starts from our own file again, because the round before ended with theirs in
    // place.
    folder_.Write(kFile, ours);
    const auto library = Writer();
    ASSERT_TRUE(AddPreset(library, "mine", NewInstance()));
    write_theirs();
    ReportLog log;
    EXPECT_FALSE(Save(library));
    EXPECT_THAT(log.TakeErrors(), ElementsAre(kChangedElsewhere));
    EXPECT_TRUE(Bytes() == theirs);
  }
}

/// The library's folder cannot be written by a user who is not root, and its file can.
class UnwritableFolderTest : public LibraryFileTest {
 protected:
  using perms = std::filesystem::perms;

  // The order matters: the folder for temporary files lies inside the library's folder and has to
  // be created before that becomes 0555. It is open to everybody, and the library's file is 0666,
  // so that another user can write both but can add nothing beside the library.
  UnwritableFolderTest() {
    std::filesystem::create_directory(temporary_root_);
    permissions(temporary_root_, perms::all);
    permissions(Path(kFile), perms{0666});
    permissions(folder_.path(), perms{0555});
  }

  // This runs before the base classes are destroyed, so folder_ is writable for its owner again by
  // the time its own destructor runs.
  ~UnwritableFolderTest() override { permissions(folder_.path(), perms::owner_all); }

  /// In a child process of such a user, adds the preset `name`, and answers whether `save` answers true.
  bool AddAsAnotherUser(std::string_view name,
                        const std::function<bool(AssetLibraryManager&, IAssetLibrary*)>& save) {
    // Root's rights are given up first, and TMPDIR is set before the manager exists. The answer is
    // true only if opening, adding, `save` and closing all succeed; a failure at any step skips
    // the ones after it.
    return ChildProcess([&] {
             GiveUpRoot();
             const ScopedVariable temporary_folders("TMPDIR", temporary_root_);
             AssetLibraryManager other;
             IAssetLibrary* library = other.OpenAssetLibraryForWriting(Utf8(Path(kFile)));
             const bool saved =
                 library && AddPreset(library, name, Instantiate(library, "first")) && save(other, library);
             return saved && other.CloseAssetLibrary(library);
           })
        .Succeeded();
  }

  const std::string temporary_root_ = Path("temporary");
};

TEST_F(UnwritableFolderTest, InAFolderThatCannotBeWrittenASaveStillOverwritesTheFile) {
  // A save that renames a new file into place changes the inode. The same number afterwards proves
  // that the old file was overwritten.
  const std::uint64_t inode = os::Status(Path(kFile))->version.inode;
  EXPECT_TRUE(AddAsAnotherUser("added", [](AssetLibraryManager& owner, IAssetLibrary* library) {
    return owner.SaveAssetLibrary(library);
  }));
  permissions(folder_.path(), perms::owner_all);
  EXPECT_THAT(FolderListing(folder_.path()), ElementsAre(kFile, "temporary"));
  EXPECT_EQ(os::Status(Path(kFile))->version.inode, inode) << "the file was replaced";
  EXPECT_THAT(PresetNames(Open(kFile)), ElementsAre("added", "first"));
}

TEST_F(UnwritableFolderTest, ASaveThatFoundNoRoomLeavesTheLibrarySavableByEveryWriter) {
  if (geteuid() != 0) GTEST_SKIP() << "Only root can hand the file from one user to another.";
  const std::string before = Bytes();
  // The file has to grow for the preset that is added, and cannot.
  const auto fails_for_lack_of_room = [&](AssetLibraryManager& owner, IAssetLibrary* library) {
    // Overwriting up to the present size works, and growing fails with EFBIG. The limit ends with
    // this function, so a caller can save again straight afterwards.
    const FullDisk disk(before.size());
    try {
      owner.SaveAssetLibrary(library);
      return false;
    } catch (const std::exception& failure) {
      return std::string_view(failure.what()).ends_with(Path(kFile) + Reason(EFBIG));
    }
  };
  // Some file systems move a file's time even when they find no room, and only its owner may set it back.
  for (const uid_t file_owner : {kUnprivilegedUser, uid_t{0}}) {
    SCOPED_TRACE(file_owner == kUnprivilegedUser ? "the failing writer owns the file"
                                                 : "another user owns it");
    folder_.Write(kFile, before);
    ASSERT_EQ(chown(Path(kFile).c_str(), file_owner, file_owner), 0);
    // This writer opens the file before the other one fails to save it. Its own save below must
    // not take that failure for a change made by another program.
    auto writer = TryOpen(kFile, false, true);
    EXPECT_TRUE(AddAsAnotherUser("refused", fails_for_lack_of_room));
    EXPECT_EQ(Bytes(), before);
    ReportLog log;
    EXPECT_TRUE(AddPreset(writer, "mine", NewInstance()) && Save(writer));
    EXPECT_THAT(log.TakeErrors(), ElementsAre());
    writer.reset();

    EXPECT_TRUE(AddAsAnotherUser("added", [&](AssetLibraryManager& owner, IAssetLibrary* library) {
      // The same open library fails once and then saves, without being reopened in between.
      return fails_for_lack_of_room(owner, library) && owner.SaveAssetLibrary(library);
    }));
    // The preset "refused" is missing because that child ends after its failed save.
    EXPECT_THAT(PresetNames(Open(kFile)), ElementsAre("added", "first", "mine"));
  }
}

TEST_F(LibraryFileTest, AHeldLockKeepsOutEveryOtherWriter) {
  AssetLibraryManager other;
  IAssetLibrary* holder = other.OpenAssetLibraryWorkingCopyForWriting(Utf8(Path(kFile)));
  ASSERT_NE(holder, nullptr);

  EXPECT_EQ(TryOpen(kFile, true, true), nullptr);
  EXPECT_EQ(TryOpen(kFile, false, true), nullptr);
  for (const bool working_copy : {false, true}) {
    const auto reader = Hold(Required(TryOpen(kFile, working_copy, false).release(), kFile));
    // The lock keeps out writers, not readers: in both modes the library opens for reading and can
    // be reopened for reading, but cannot gain write access.
    EXPECT_FALSE(ReopenForWriting(reader));
    EXPECT_TRUE(ReopenReadOnly(reader));
  }
  EXPECT_TRUE(IsLocked());
  other.CloseAssetLibrary(holder);

  // Nobody holds a lock on this file, so it is a mere leftover; opening the library and closing it
  // again clears it away.
  folder_.Write("a.zip.lck", "stale");
  Open(kFile).reset();
  EXPECT_THAT(FolderListing(folder_.path()), ElementsAre(kFile));
}

TEST_F(LibraryFileTest, ANameThatLeavesNoRoomForTheLockIsRefusedWithTheLimit) {
  const std::string refusal =
      "Cannot lock the asset library for writing: the name of its file has more than " +
      std::to_string(kLongestLockableName) + " bytes.";
  // The lock file's name adds the four bytes of ".lck": 251 + 4 = 255 still fits, 252 + 4 = 256
  // does not, and 255 is the longest name that the library itself can have.
  for (const std::size_t length : {kLongestLockableName, kLongestLockableName + 1, std::size_t{255}}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(length - 4, 'n') + ".zip";
    const bool fits = length <= kLongestLockableName;
    MakeLibrary(name);
    ReportLog log;
    {
      const auto writer = TryOpen(name, true, true);
      EXPECT_EQ(writer != nullptr, fits);
      // Asking for a name of more than 255 bytes is an error of its own. With the error code
      // given, exists answers false instead of throwing.
      std::error_code too_long;
      EXPECT_EQ(std::filesystem::exists(Path(name) + ".lck", too_long), fits);
    }
    {
      const auto reader = OpenCopy(name, false);
      EXPECT_EQ(ReopenForWriting(reader), fits);
    }
    // Replacing the first letter keeps the length but names a file that does not exist yet, as
    // creating a library needs.
    const auto created =
        Hold(manager().CreateAssetLibraryWorkingCopy(Utf8(Path("x" + name.substr(1))), Utf8(), 0));
    EXPECT_EQ(created != nullptr, fits);
    // One refusal each comes from opening, reopening and creating.
    EXPECT_EQ(log.TakeErrors(), fits ? ReportLog::Messages() : ReportLog::Messages(3, refusal));
  }
}

TEST_F(LibraryFileTest, RacingWritersLoseNoPreset) {
  AssetLibraryManager::Instance().GetTempFs();
  const auto add = [&](std::string_view preset) {
    return [this, preset] {
      Held<IAssetLibrary> library;
      // The lock is held from opening to closing, so each writer starts from what the one before
      // it saved. A writer that finds it taken tries again every 2 ms, for at least 20 seconds in
      // all.
      for (int attempt = 0; !library && attempt < 10'000; ++attempt, usleep(2000)) {
        library = TryOpen(kFile, true, true);
      }
      return library && AddPreset(library, preset, NewInstance()) && Save(library);
    };
  };
  ChildProcess a(add("a")), b(add("b")), c(add("c")), d(add("d"));
  EXPECT_TRUE(a.Succeeded() && b.Succeeded() && c.Succeeded() && d.Succeeded());
  EXPECT_THAT(PresetNames(Open(kFile)), ElementsAre("a", "b", "c", "d", "first"));
}

TEST_F(LibraryFileTest, RacingWritersOfBothKindsLoseNoEdit) {
  AssetLibraryManager::Instance().GetTempFs();
  const auto add = [&](std::string_view preset, bool working_copy) {
    return [this, preset, working_copy] {
      ReportLog log;
      for (int attempt = 0; attempt < 10'000; ++attempt, usleep(2000)) {
        // The library lives for one attempt, so a refused writer closes it, and drops any lock,
        // before it sleeps. The next attempt opens the file anew and repeats the edit there.
        const Held<IAssetLibrary> library = TryOpen(kFile, working_copy, true);
        if (!library) continue;
        // The writers take long enough over their edits to get in each other's way.
        if (!AddPreset(library, preset, NewInstance()) || usleep(20'000) != 0) return false;
        if (Save(library)) return true;
        // A writer that is refused starts again from what the others saved.
        const ReportLog::Messages why = log.TakeErrors();
        // Only the two refusals that racing can cause lead to another attempt. The log also
        // gathers what TryOpen reports, so an opening that fails because of the lock must stay
        // silent, or there would be more than one message here.
        if (why.size() != 1 || (why[0] != kChangedElsewhere && why[0] != kWrittenElsewhere)) return false;
      }
      return false;
    };
  };
  ChildProcess a(add("a", false)), b(add("b", false)), c(add("c", true)), d(add("d", true));
  EXPECT_TRUE(a.Succeeded() && b.Succeeded() && c.Succeeded() && d.Succeeded());
  EXPECT_THAT(PresetNames(Open(kFile)), ElementsAre("a", "b", "c", "d", "first"));
}

/// How a library's file goes while two writers have it open, and how they came to write it.
struct GoneFile {
  const char* name;
  bool writers_reopen;  ///< Each opened the library for reading, and then reopened it for writing.
  bool moved_away;      ///< Rather than removed.
};

constexpr GoneFile kGoneFiles[] = {
    {"removed", false, false},
    {"removed from writers that reopened", true, false},
    {"moved away", false, true},
};

TEST_F(LibraryFileTest, OfTwoWritersThatMakeAGoneFileAgainOneSavesAndTheOtherIsRefused) {
  AssetLibraryManager::Instance().GetTempFs();
  {
    const auto alone = TryOpen(kFile, false, true);
    std::filesystem::remove(Path(kFile));
    EXPECT_TRUE(AddPreset(alone, "alone", NewInstance()) && Save(alone)) << "one writer makes the file again";
  }
  for (const GoneFile& gone : kGoneFiles) {
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(std::string(gone.name) + ", round " + std::to_string(round));
      std::filesystem::remove(Path(kFile));
      MakeLibrary(kFile, "id");
      // Each writer says when it is ready, and saves as soon as it is told to; then it writes down how that
      // went.
      const auto write = [&](const std::string& preset) {
        // The preset's name is copied because the child's function outlives this call, while
        // `gone` lasts for the whole round and can be referred to.
        return [&, preset] {
          ReportLog log;
          const auto library = TryOpen(kFile, false, !gone.writers_reopen);
          if (!library || (gone.writers_reopen && !ReopenForWriting(library)) ||
              !AddPreset(library, preset, NewInstance())) {
            return false;
          }
          WriteFile(Path("ready-" + preset), "");
          while (!std::filesystem::exists(Path("go"))) usleep(100);
          const bool saved = Save(library);
          const ReportLog::Messages why = log.TakeErrors();
          // Exactly one message is expected from a refused save; none or several are written down
          // as "no reason", which fails the comparison below.
          WriteFile(Path("outcome-" + preset), saved ? "saved" : why.size() == 1 ? why[0] : "no reason");
          return true;
        };
      };
      ChildProcess a(write("a")), b(write("b"));
      for (const char* ready : {"ready-a", "ready-b"}) {
        // The wait ends after at least 10 seconds even if a writer never gets ready. Such a writer
        // has returned false, and Succeeded reports it below.
        for (int wait = 0; wait < 100'000 && !std::filesystem::exists(Path(ready)); ++wait) usleep(100);
      }
      if (gone.moved_away) {
        std::filesystem::rename(Path(kFile), Path("away.zip"));
      } else {
        std::filesystem::remove(Path(kFile));
      }
      // The file is gone before this signal appears, so neither writer can save while it is still
      // there.
      WriteFile(Path("go"), "");
      // Both children have to end before their outcomes are read.
      EXPECT_TRUE(a.Succeeded() && b.Succeeded());
      const std::string outcomes[] = {ReadFile(Path("outcome-a")), ReadFile(Path("outcome-b"))};
      const bool a_saved = outcomes[0] == "saved";
      EXPECT_NE(a_saved, outcomes[1] == "saved") << outcomes[0] << " / " << outcomes[1];
      // This picks the loser's outcome: if "a" saved, index 1 belongs to "b".
      EXPECT_EQ(outcomes[a_saved ? 1 : 0], kChangedElsewhere);
      EXPECT_THAT(PresetNames(Open(kFile)), ElementsAre(a_saved ? "a" : "b", "first"));
      // A leftover "go" or "ready" file would release the next round's writers, or this process,
      // too early.
      for (const char* name : {"ready-a", "ready-b", "go", "outcome-a", "outcome-b", "away.zip"}) {
        std::filesystem::remove(Path(name));
      }
    }
  }
}

/// Two writers of one library, of which the first saves first.
struct TwoWriters {
  const char* name;
  bool first_on_working_copy;
  bool second_on_working_copy;
  // In the row "in place, then on a working copy" the second writer holds the lock, so the first
  // is told that another program is writing. In the rows with null the first writer holds it, and
  // the second gets no library.
  const char* refusal;  ///< What the writer that cannot save is told. Null: the second cannot even open.
  bool first_saves;
  bool second_opens_first = false;
};

constexpr TwoWriters kTwoWriters[] = {
    {"both in place", false, false, kChangedElsewhere, true},
    {"in place, then on a working copy", false, true, kWrittenElsewhere, false},
    {"on a working copy, then in place", true, false, nullptr, true},
    {"both on working copies", true, true, nullptr, true},
    // The writer of the working copy still holds the lock when the other saves.
    {"in place, then on a working copy that saves first", true, false, kChangedElsewhere, true, true},
};

TEST_F(LibraryFileTest, OfTwoWritersOneSavesAndTheOtherIsRefusedWithTheReason) {
  for (const TwoWriters& writers : kTwoWriters) {
    SCOPED_TRACE(writers.name);
    std::filesystem::remove(Path(kFile));
    MakeLibrary(kFile, "id");
    AssetLibraryManager other;
    const auto open_second = [&] { return OpenForWritingIn(other, writers.second_on_working_copy); };
    // The second writer has to open before the first where the first will take the lock, since it
    // could not open afterwards.
    IAssetLibrary* second = writers.second_opens_first ? open_second() : nullptr;
    Held<IAssetLibrary> first = TryOpen(kFile, writers.first_on_working_copy, true);
    if (!writers.second_opens_first) second = open_second();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(second != nullptr, writers.refusal != nullptr);

    ReportLog log;
    EXPECT_TRUE(AddPreset(first, "one", NewInstance()));
    EXPECT_EQ(Save(first), writers.first_saves);
    if (second) {
      EXPECT_TRUE(AddPreset(second, "two", Instantiate(second, "first")));
      // Exactly one of the two saves goes through, so the log holds just the loser's message.
      EXPECT_EQ(other.SaveAssetLibrary(second), !writers.first_saves);
      EXPECT_THAT(log.TakeErrors(), ElementsAre(writers.refusal));

      // Once the other writer is gone, the file still is not the one that this writer opened.
      if (writers.first_saves) {
        first.reset();
        EXPECT_FALSE(other.SaveAssetLibrary(second));
      } else {
        // Exchanging the pointer for null keeps the check further down from closing the library a
        // second time.
        other.CloseAssetLibrary(std::exchange(second, nullptr));
        // The reason changes here: with the lock gone, the first writer is no longer told that
        // somebody is writing, but that the file has changed.
        EXPECT_FALSE(Save(first));
      }
      EXPECT_THAT(log.TakeErrors(), ElementsAre(kChangedElsewhere));
      if (second) other.CloseAssetLibrary(second);
    }
    EXPECT_THAT(log.TakeErrors(), ElementsAre());
    first.reset();
    EXPECT_THAT(PresetNames(Open(kFile)), ElementsAre("first", writers.first_saves ? "one" : "two"));
  }
}

TEST_F(LibraryFileTest, AWorkingCopyOfAnOlderFileIsNotReopenedForWriting) {
  // Whoever saved, even a writer that held the lock, the copy lacks what it saved.
  for (const bool through_working_copy : {false, true}) {
    const std::string theirs = through_working_copy ? "savedThroughACopy" : "savedInPlace";
    const auto library = OpenCopy(kFile, false);
    SomebodyElseAdds(theirs, through_working_copy);

    EXPECT_FALSE(ReopenForWriting(library));
    // The refused reopening must not leave a lock behind, or the next attempt, after the reload,
    // would fail as well.
    EXPECT_FALSE(IsLocked());
    // The reload brings in the preset that the other manager saved, so the save that follows loses
    // nothing.
    ASSERT_TRUE(library->Reload() && ReopenForWriting(library));
    EXPECT_TRUE(AddPreset(library, theirs + "AndMine", NewInstance()) && Save(library));
  }
  EXPECT_THAT(PresetNames(Open(kFile)), ElementsAre("first", "savedInPlace", "savedInPlaceAndMine",
                                                    "savedThroughACopy", "savedThroughACopyAndMine"));
}

TEST_F(LibraryFileTest, AFileThatSomebodyElseSavedCannotBeReopenedButStaysReadable) {
  const auto library = Open(kFile);
  SomebodyElseAdds("added");
  EXPECT_FALSE(ReopenForWriting(library));
  EXPECT_FALSE(ReopenReadOnly(library));
  // A library open in place cannot load the newer file, whereas a working copy can. It goes on
  // showing the contents that it was opened with.
  EXPECT_FALSE(library->Reload());
  EXPECT_THAT(PresetNames(library), ElementsAre("first"));
  EXPECT_EQ(GetScalar(Preset(library, "first"), "gloss"), 0.5);
}

TEST_F(LibraryFileTest, ReloadTradesEditsForTheFileAndKeepsThePresentAccess) {
  auto library = OpenCopy(kFile, true);
  // The instance and the iterator are taken before the reload to see what becomes of them: the
  // instance keeps its value, and the iterator becomes empty.
  const auto held = Preset(library, "first");
  const auto iterator = Hold(library->GetAssetDefinitionIterator());
  AddPreset(library, "dropped", NewInstance());
  ASSERT_TRUE(ReopenReadOnly(library));
  SomebodyElseAdds("added");

  ASSERT_TRUE(library->Reload());
  EXPECT_THAT(PresetNames(library), ElementsAre("added", "first"));
  EXPECT_EQ(GetScalar(held, "gloss"), 0.5);
  EXPECT_TRUE(iterator->IsEmpty());
  // Reloading does not bring back the write access given up above. The second half checks the
  // opposite case, where a writer keeps both its access and its lock.
  EXPECT_FALSE(Save(library));
  EXPECT_EQ(WorkingCopies().size(), 1);
  library.reset();

  library = OpenCopy(kFile, false);
  ASSERT_TRUE(ReopenForWriting(library) && library->Reload());
  EXPECT_TRUE(IsLocked());
  EXPECT_TRUE(AddPreset(library, "last", NewInstance()) && Save(library));
}

TEST_F(LibraryFileTest, ReloadingADamagedFileBringsThePreviousCopyBack) {
  const auto library = OpenCopy(kFile, true);
  ASSERT_TRUE(AddPreset(library, "second", NewInstance()) && Save(library));
  // The result is still a sound zip, but one library part is missing and a schema is cut off, so
  // the failure comes from reading the contents. The other damaged file is no zip at all.
  auto files = ZipFiles(Bytes());
  files.erase("id/AssetData/InstanceProperties.bin");
  files.at("id/Schemas/DemoSchema.xml") = "<AssetSchema";

  for (const std::string& damaged : {MakeZipOf(files), std::string("not a zip, whatever its name says")}) {
    folder_.Write(kFile, damaged);
    EXPECT_THROW(library->Reload(), std::exception);
    EXPECT_THAT(PresetNames(library), ElementsAre("first", "second"));
    // One copy remains after each failed reload, so the copy of the damaged file is not left lying
    // about.
    EXPECT_EQ(WorkingCopies().size(), 1);
  }
  std::filesystem::remove(Path(kFile));
  // A file that is gone gives false, while a damaged one throws. Either way the library stays
  // intact, and the save makes the file again from it.
  EXPECT_FALSE(library->Reload());
  EXPECT_TRUE(Save(library));
  EXPECT_TRUE(library->Reload());
  EXPECT_EQ(GetScalar(Preset(library, "second"), "gloss"), 0.5);
}

TEST_F(LibraryFileTest, ALibraryThatLostItsCopyTooSavesNothingUntilAReloadWorks) {
  const std::string sound = Bytes();
  const auto library = OpenCopy(kFile, true);
  // Without its copy the library has nothing to fall back on when the reload fails, so later calls
  // throw or answer false and must leave the file alone.
  std::filesystem::remove(WorkingCopiesFolder() + WorkingCopies().at(0));
  folder_.Write(kFile, "not a zip");

  EXPECT_THROW(library->Reload(), std::exception);
  EXPECT_THROW(library->GetVersion(), std::exception);
  EXPECT_THROW(Save(library), std::exception);
  EXPECT_FALSE(ReopenReadOnly(library));
  EXPECT_EQ(Bytes(), "not a zip");

  folder_.Write(kFile, sound);
  // The same object recovers once the file is sound, and it still has its write access, as the
  // save shows.
  ASSERT_TRUE(library->Reload());
  EXPECT_THAT(PresetNames(library), ElementsAre("first"));
  EXPECT_TRUE(Save(library));
}

TEST_F(LibraryFileTest, ANewLibrarySurvivesReloadingSomebodyElsesFile) {
  const auto library = Hold(manager().CreateAssetLibraryWorkingCopy(Utf8(Path("new.zip")), Utf8("new"), 0));
  // There is no file to load yet, so the reload answers false and the new library stays as it is.
  EXPECT_FALSE(library->Reload());
  folder_.Write("new.zip", "not a zip, whatever its name says");
  EXPECT_THROW(library->Reload(), std::exception);
  EXPECT_EQ(TextOf(library, &IAssetLibrary::GetIdentifier), "new");
  EXPECT_TRUE(AddPreset(library, "first", NewInstance()));
  // The file that somebody else put there is theirs.
  EXPECT_FALSE(Save(library));
  // With the foreign file out of the way, the path is free again and the first save can create the
  // library there.
  std::filesystem::remove(Path("new.zip"));
  EXPECT_TRUE(Save(library));
}

}  // namespace
}  // namespace quorvane::platform::assets
