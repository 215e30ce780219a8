/*
 * Opens a library in the legacy format in different ways and checks when it is converted and when
 * its file is rewritten. The fixture writes the same legacy zip for each test; the tests compare
 * the file's bytes with it, ask the manager whether it is legacy, and look at one preset's image.
 * Permissions, a held lock, a file size limit and an odd zip entry decide what an opening may do.
 */
#include <string>

#include <gmock/gmock.h>

#include "calyxon4/manager/asset_library_manager.h"
#include "helpers/child_process.h"
#include "helpers/legacy_scene.h"
#include "helpers/report_log.h"
#include "manager/library_fixture.h"

namespace quorvane::platform::assets {
namespace {

using namespace test;
using testing::ElementsAre;

constexpr char kFile[] = "old.zip";

class ConversionOnOpeningTest : public LibraryTest {
 protected:
  ConversionOnOpeningTest() { folder_.Write(kFile, legacy_); }

  bool IsUntouched() { return ReadFile(Path(kFile)) == legacy_; }
  bool IsLegacy() { return manager().IsLegacyMaterialLibrary(Utf8(Path(kFile))); }

  // The answer comes from the opened library, not from its file: once converted, the image of
  // "Bricks" no longer starts with the old prefix.
  static bool IsConverted(const Held<IAssetLibrary>& library) {
    return !GetText(Preset(library, "Bricks"), "image").starts_with("qel:?asset=/yxo/");
  }

  const std::string legacy_ = DemoLegacyLibrary();
};

TEST_F(ConversionOnOpeningTest, TheFileIsRewrittenOnlyInPlaceAndOnlyIfItMayBe) {
  struct Opening {
    bool working_copy, for_writing, file_writable;
    bool converted, rewritten;
  };
  constexpr Opening kOpenings[] = {
      {false, false, true, true, true},    {false, true, true, true, true},  //
      {true, false, true, true, false},    {true, true, true, true, false},  //
      {false, false, false, false, false}, {true, false, false, false, false},
  };
  for (const Opening& opening : kOpenings) {
    SCOPED_TRACE(&opening - kOpenings);
    // The row before may have left the file read-only, which could stop the next write.
    SetWritable(kFile, true);
    folder_.Write(kFile, legacy_);
    SetWritable(kFile, opening.file_writable);
    ASSERT_TRUE(IsLegacy() && IsUntouched());

    const auto library = TryOpen(kFile, opening.working_copy, opening.for_writing);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(IsConverted(library), opening.converted);
    EXPECT_EQ(IsUntouched(), !opening.rewritten);
    // A working copy opened for writing keeps a lock file beside the library, hence two entries.
    EXPECT_EQ(FolderListing(folder_.path()).size(), opening.working_copy && opening.for_writing ? 2 : 1);
    EXPECT_EQ(Save(library), opening.for_writing);
    // A save ends the old format too: in row {true, true, true, true, false} the opening leaves
    // the file alone, then Save replaces it, so IsLegacy is false.
    EXPECT_EQ(IsLegacy(), !opening.rewritten && !opening.for_writing);
  }
}

TEST_F(ConversionOnOpeningTest, TheChecksBeforeAnOpeningSeeTheFileThatItWouldOpen) {
  const auto spelling = Utf8(Path("missing\\..\\old.zip"));
  EXPECT_TRUE(manager().IsLegacyMaterialLibrary(spelling));

  SetWritable(kFile, false);
  ReportLog log;
  EXPECT_EQ(manager().OpenAssetLibraryForWriting(spelling), nullptr);
  EXPECT_THAT(log.errors(), ElementsAre("Cannot open a read-only asset library for writing."));
}

TEST_F(ConversionOnOpeningTest, ACopyIsConvertedOnlyWithTheLockAndAgainByAReload) {
  auto lock = os::LockFile::Acquire(Path(kFile));
  const auto library = OpenCopy(kFile, false);
  EXPECT_FALSE(IsConverted(library));

  lock.reset();
  ASSERT_TRUE(library->Reload());
  EXPECT_TRUE(IsConverted(library));
  EXPECT_FALSE(Save(library));
  EXPECT_THAT(FolderListing(folder_.path()), ElementsAre(kFile));

  ASSERT_TRUE(ReopenForWriting(library) && library->Reload());
  EXPECT_TRUE(IsUntouched());
  EXPECT_TRUE(Save(library));
  EXPECT_FALSE(IsLegacy());
}

TEST_F(ConversionOnOpeningTest, OnItsOwnFileTooAConversionWaitsForAHeldLock) {
  auto lock = os::LockFile::Acquire(Path(kFile));
  // While the lock is held, opening for writing is refused, but reading still works and gives the
  // library unconverted.
  EXPECT_EQ(TryOpen(kFile, false, true), nullptr);
  EXPECT_FALSE(IsConverted(Open(kFile)));
  EXPECT_TRUE(IsUntouched());

  lock.reset();
  EXPECT_TRUE(IsConverted(Open(kFile)));
  EXPECT_FALSE(IsLegacy());
}

TEST_F(ConversionOnOpeningTest, AFullDiskLeavesTheLegacyFileForTheNextOpening) {
  AssetLibraryManager::Instance().GetTempFs();
  ChildProcess on_full_disk([&] {
    // Files may grow to the legacy file's size and no further, so both ways of opening must fail
    // rather than leave a partial result.
    LimitFileSize(legacy_.size());
    return !TryOpen(kFile, false, false) && !TryOpen(kFile, true, false);
  });
  EXPECT_TRUE(on_full_disk.Succeeded());
  EXPECT_TRUE(IsUntouched());
  EXPECT_THAT(FolderListing(folder_.path()), ElementsAre(kFile));
  EXPECT_TRUE(IsConverted(Open(kFile)));
}

TEST_F(ConversionOnOpeningTest, ALegacyFolderThatCannotBeRemovedIsNeverSavedInPart) {
  auto files = ZipFiles(legacy_);
  files["yxo/Old/zz not encoded"] = "listed, but not found under its encoded name";
  const std::string stubborn = MakeZipOf(files);
  folder_.Write(kFile, stubborn);

  for (const bool for_writing : {false, true}) {
    const auto library = TryOpen(kFile, false, for_writing);
    ASSERT_NE(library, nullptr);
    // The presets can be read all the same; what is refused is the save, even with write access.
    EXPECT_EQ(GetScalar(Preset(library, "Red"), "gloss"), 0.25);
    EXPECT_FALSE(Save(library));
    EXPECT_TRUE(ReadFile(Path(kFile)) == stubborn);
  }
}

}  // namespace
}  // namespace quorvane::platform::assets
