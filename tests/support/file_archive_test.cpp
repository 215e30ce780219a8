/*
 * Runs file archives on real files in a temporary folder. One test compares random operations with
 * a string as model; the others cover how files are opened, which failures are reported and how
 * regions are mapped. Failures are told apart by the number of the throwing place and by the
 * details in the message, which end with the system's reason.
 */
#include "rux/common/file_archive.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include <gmock/gmock.h>

#include "helpers/archives.h"
#include "helpers/bytes.h"
#include "helpers/files.h"
#include "helpers/throws.h"

namespace rux::archive {
namespace {

namespace stdfs = std::filesystem;
using fs::open_flags;
using test::ThrowsAt;

class FileArchive : public testing::Test {
 protected:
  // Makes the archive and uses it in one go, so a failure is caught whether it comes from the
  // constructor or from size(). The captures are copies, which lets the function outlive its
  // arguments, as the table of failures needs.
  static auto Opening(const std::string& path, open_flags flags) {
    return [=] { file_read_write_archive(path, flags).size(); };
  }

  const test::TempFolder folder_;
  // Must follow folder_, which has to exist before a file can be written into it.
  const std::string path_ = folder_.Write("file", "0123456789");
};

TEST_F(FileArchive, BehavesAsAVectorOfBytes) {
  file_read_write_archive archive(path_);
  std::string model = "0123456789";
  std::size_t position = 0;
  std::mt19937 draw(1);
  for (unsigned step = 0; step < 2000; ++step) {
    const std::size_t number = draw() % 200;
    std::string bytes = test::RandomBytes(number + 1, step);
    const unsigned operation = draw() % 4;
    if (operation == 0) {
      // Reaches up to 398, often beyond the end, where a read gives nothing and a write leaves a
      // gap.
      archive.seek(position = number * 2);
    } else if (operation == 1) {
      model.resize(archive.truncate(number));
      position = std::min(position, number);
    } else if (operation == 2) {
      // Fills the gap up to the position with zeros. The replacement then overwrites what is there
      // and extends the string: five bytes at position 8 of 10 replace two and make it 13 long.
      model.resize(std::max(model.size(), position));
      model.replace(position, bytes.size(), bytes);
      position += archive.write(as_bytes(bytes));
    } else {
      const std::string expected = model.substr(std::min(position, model.size()), bytes.size());
      bytes.resize(archive.read({reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()}));
      ASSERT_EQ(bytes, expected);
      position += bytes.size();
    }
    ASSERT_EQ(archive.offset(), position);
    ASSERT_EQ(archive.size(), model.size());
  }
  // The archive is still open here, so its writes must already be visible to others who read the
  // file.
  EXPECT_EQ(test::ReadFile(path_), model);
}

TEST_F(FileArchive, DispositionsNeverEmptyAFile) {
  const std::string missing = folder_ / "missing";
  EXPECT_THAT(Opening(missing, open_flags::must_exist), ThrowsAt<archive_open_file_failed>(87, missing));
  EXPECT_THAT(Opening(missing, open_flags{7}), ThrowsAt<archive_open_file_failed>(120));
  EXPECT_THAT(Opening(path_, open_flags::must_not_exist), ThrowsAt<archive_create_file_failed>(92, path_));
  EXPECT_THAT(Opening(missing + "/x", open_flags::open_or_create), ThrowsAt<archive_create_file_failed>(255));

  // An existing file is opened with its content intact.
  Opening(path_, open_flags::open_or_create)();
  EXPECT_EQ(test::ReadFile(path_), "0123456789");
  // The archive dies at the end of the call and takes the file that it created with it.
  Opening(missing, open_flags::open_or_create | open_flags::delete_on_close)();
  EXPECT_FALSE(stdfs::exists(missing));
}

TEST_F(FileArchive, RefusesFoldersPipesAndWritingToReadOnlyFiles) {
  // Opening a pipe for reading normally waits for a writer, so a missing refusal may show as a
  // test that hangs.
  ASSERT_EQ(mkfifo((folder_ / "pipe").c_str(), 0600), 0);
  for (const std::string& path : {folder_.path(), folder_ / "pipe"}) {
    EXPECT_THAT([&] { file_read_archive(path).size(); }, ThrowsAt<archive_open_file_failed>(120, path));
  }
  // The check relies on running without root's rights, since root may write to a file of mode
  // 0444.
  stdfs::permissions(path_, stdfs::perms{0444});
  EXPECT_THAT(Opening(path_, open_flags::open_or_create), ThrowsAt<archive_open_file_failed>(120));
  EXPECT_EQ(file_read_archive(path_).size(), 10u);
}

TEST_F(FileArchive, FailuresNameTheFileAndGiveTheSystemsReason) {
  const std::string missing = folder_ / "missing";
  const std::string other = folder_.Write("other", "");
  stdfs::permissions(other, stdfs::perms{0444});
  const struct {
    const char* name;
    std::function<void()> failing;
    int line;
    // Holds what the message has before the reason. In the last row that is the requested size
    // followed by the path.
    std::string path;
    int reason;
  } kFailures[] = {
      {"missing", Opening(missing, open_flags::must_exist), 87, missing, ENOENT},
      {"existing", Opening(path_, open_flags::must_not_exist), 92, path_, EEXIST},
      {"folder", [&] { file_read_archive(folder_.path()).size(); }, 120, folder_.path(), EISDIR},
      {"read-only", Opening(other, open_flags::must_exist), 120, other, EACCES},
      {"in a missing folder", Opening(missing + "/x", open_flags::open_or_create), 255, missing + "/x",
       ENOENT},
      {"too long", [&] { file_write_archive(path_).truncate(1ull << 63); }, 188,
       "9223372036854775808 " + path_, EINVAL},
  };
  for (const auto& failure : kFailures) {
    EXPECT_THAT(failure.failing,
                ThrowsAt<exception>(failure.line, failure.path + ": " + std::strerror(failure.reason)))
        << failure.name;
  }
}

TEST_F(FileArchive, FailedGrowthChangesNothing) {
  constexpr std::uint64_t kImpossible = 1ull << 63;
  file_write_archive archive(path_);
  EXPECT_THAT([&] { archive.truncate(kImpossible); },
              ThrowsAt<archive_append_failed>(188, "9223372036854775808"));
  // Seeking that far succeeds because it touches no data. The write is what fails, and it must
  // leave both the position and the size of ten as they were.
  archive.seek(kImpossible);
  EXPECT_THAT([&] { archive.write(as_bytes("x")); }, ThrowsAt<archive_append_failed>(188));
  EXPECT_EQ(archive.size(), 10u);
  EXPECT_EQ(archive.offset(), kImpossible);
}

TEST_F(FileArchive, AFileCutByOthersMakesLoadsFail) {
  file_read_archive archive(path_);
  // The archive was made while the file had ten bytes; two are too few for the four that the load
  // needs.
  stdfs::resize_file(path_, 2);
  EXPECT_THROW(load_u32(archive), read_failed);
}

TEST_F(FileArchive, ViewsMapAnyRegion) {
  file_read_write_archive archive(path_);
  // The end is cut to the file size, so bytes 3 to 9 remain, seven in all.
  const view_ptr tail = archive.view_read({3, 100});
  EXPECT_EQ(tail->view_range().end, 10u);
  EXPECT_EQ(as_text({tail->address(), 7}), "3456789");
  // A region for reading that starts at the end gives no view, and neither does one whose end lies
  // before its start.
  EXPECT_FALSE(archive.view_read({10, 20}));
  EXPECT_FALSE(archive.view_write({30, 20}));

  // A view for writing grows the file to the region's end, here 12 bytes, and byte 10 in the gap
  // becomes zero. The view is released with this statement, before the file is read.
  archive.view_write({11, 12})->address()[0] = 'x';
  EXPECT_EQ(test::ReadFile(path_), "0123456789" + test::Hex("00") + "x");
}

}  // namespace
}  // namespace rux::archive
