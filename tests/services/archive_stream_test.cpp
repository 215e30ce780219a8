/*
 * Drives the archive streams over small in-memory archives and checks where a seek lands, what a
 * short read leaves behind and where a truncation cuts.
 */
#include "calyxon4/services/archive_stream.h"

#include <limits>

#include <gtest/gtest.h>

#include "helpers/archives.h"

namespace quorvane::platform::assets {
namespace {

using core::io::kSeekCurrent;
using core::io::kSeekEnd;
using core::io::kSeekStart;

TEST(ArchiveStream, OnlyTheReadersSeekStopsAtTheEnd) {
  using Limits = std::numeric_limits<std::int64_t>;
  struct Case {
    std::int64_t offset;
    int origin;
    std::uint64_t reader_lands_at, writer_lands_at;
  };
  // Only a target past the end tells the two interfaces apart: 10 + 5 stops at 10 for the reader
  // but gives 15 for the writer. A target below zero, such as 3 - 20, lands on 0, and the unknown
  // origin 7 counts from the start.
  constexpr Case kFromPositionThree[] = {
      {-4, kSeekEnd, 6, 6},
      {5, kSeekEnd, 10, 15},
      {2, kSeekCurrent, 5, 5},
      {-20, kSeekCurrent, 0, 0},
      {2, 7, 2, 2},
      {Limits::min(), kSeekEnd, 0, 0},
      {Limits::max(), kSeekEnd, 10, Limits::max() + 10ull},
  };
  MemoryStream stream("0123456789", 10);
  core::io::IDataReader& reader = stream;
  core::io::IDataWriter& writer = stream;
  for (const Case& c : kFromPositionThree) {
    writer.seek(3, kSeekStart);
    EXPECT_EQ(reader.seek(c.offset, c.origin), c.reader_lands_at);
    reader.seek(3, kSeekStart);
    EXPECT_EQ(writer.seek(c.offset, c.origin), c.writer_lands_at);
  }
}

TEST(ArchiveStream, ReadExactlyFillsWhatItCan) {
  OwnReadArchiveStream stream(test::ReadOnlyArchive("01234"));
  char text[9] = {};
  EXPECT_TRUE(stream.readExactly(text, 0));
  // Five of the eight bytes exist, so the call fails but still copies them, and the zeroed array
  // ends the string.
  EXPECT_FALSE(stream.readExactly(text, 8));
  EXPECT_STREQ(text, "01234");
  EXPECT_FALSE(stream.canRead());
}

TEST(ArchiveStream, TruncateCutsAtThePosition) {
  const rux::archive::archive_ptr archive = test::MemoryArchive("0123456789");
  ReadWriteArchiveStream stream(*archive);
  EXPECT_TRUE(stream.writeExactly("abc", 3));
  // The write left the position at 3, so the cut drops 3456789.
  EXPECT_TRUE(stream.truncate());
  EXPECT_EQ(test::ContentOf(*archive), "abc");
}

TEST(ArchiveStream, AMemoryStreamOfNullIsEmpty) {
  EXPECT_EQ(MemoryStream(nullptr, 10).seekRead(0, kSeekEnd), 0u);
}

}  // namespace
}  // namespace quorvane::platform::assets
