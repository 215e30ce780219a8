#include <cstdint>
#include <string>
#include <string_view>

#include <gmock/gmock.h>

#include "handmade_library.h"
#include "helpers/report_log.h"

namespace quorvane::platform::assets {
namespace {

using namespace test;

constexpr char kUnreadResource[] = "lib/Resources/a_png";

/// `zip` with the uncompressed size of the entry `name` changed in its central header.
std::string WithDeclaredSize(std::string zip, std::string_view name, std::uint32_t size) {
  constexpr std::size_t kUncompressedSizeOffset = 24;
  return zip.replace(CentralHeaderOf(zip, name) + kUncompressedSizeOffset, sizeof size, U32(size));
}

/// A library whose zip holds what no writer of the format makes.
class RefusedPackageTest : public StoredLibraryTest {
 protected:
  static PackageFiles SoundFiles() {
    PackageFiles files = HandmadeLibrary({{"a", 3}});
    files[kUnreadResource] = RandomBytes(256);
    return files;
  }

  /// Whether neither open answers the library, neither reports, and the file stays as it was.
  bool IsRefused(const std::string& zip) {
    folder_.Write(kFile, zip);
    const ReportLog log;
    const bool refused = !Opens(manager().OpenAssetLibrary(Utf8(Path(kFile)))) &&
                         !Opens(manager().OpenAssetLibraryForWriting(Utf8(Path(kFile))));
    return refused && log.errors().empty() && log.warnings().empty() && ReadFile(Path(kFile)) == zip;
  }

  /// Closes the library if there is one.
  bool Opens(IAssetLibrary* library) { return library && manager().CloseAssetLibrary(library); }
};

TEST_F(RefusedPackageTest, SoundPackageOpensAndSaves) {
  const PackageFiles files = SoundFiles();
  for (const ZipSizes sizes : {ZipSizes::kLocalHeader, ZipSizes::kLocalZip64Field, ZipSizes::kZip64EndRecords,
                               ZipSizes::kZip64DataDescriptor}) {
    folder_.Write(kFile, MakeZipOf(files, sizes));
    EXPECT_EQ(GetInteger(Preset(Open(kFile), "a"), "count"), 3);
    EXPECT_EQ(
        GetInteger(Preset(Hold(manager().OpenAssetLibraryWorkingCopy(Utf8(Path(kFile)))), "a"), "count"), 3);
    const auto library = OpenForWriting(kFile);
    EXPECT_EQ(GetInteger(Preset(library, "a"), "count"), 3);
    EXPECT_TRUE(Save(library));
    EXPECT_EQ(Saved().at(kUnreadResource), files.at(kUnreadResource));
  }
}

TEST_F(RefusedPackageTest, EntryWithAnImpossibleSizeIsRefused) {
  EXPECT_TRUE(IsRefused(WithDeclaredSize(MakeZipOf(SoundFiles()), kUnreadResource, 0xFFFFFFF0)));
}

TEST_F(RefusedPackageTest, EntryNameThatLeadsElsewhereIsRefused) {
  // Each keeps "lib" as the first folder, where the library is found.
  for (const char* name : {"lib/../../x", "lib/Resources/../../../x", "lib/./x", "lib//../x", "/lib/x",
                           "z:/x", "lib\\..\\..\\x", "lib/..%2F..%2Fx", "lib/%2E%2E/%2E%2E/x"}) {
    PackageFiles files = SoundFiles();
    files[name] = "outside";
    EXPECT_TRUE(IsRefused(MakeZipOf(files))) << name;
  }
}

}  // namespace
}  // namespace quorvane::platform::assets
