/*
 * Puts archives on top of a host stream that can trickle, stall, refuse or count its closings, and
 * checks that the archives hide short calls and report real failures. The bytes and the position
 * of the stream are inspected directly, so the tests see what really reached it.
 */
#include "calyxon4/services/stream_archive.h"

#include <gmock/gmock.h>

#include "calyxon4/services/pointer_counter.h"
#include "helpers/archives.h"
#include "helpers/bytes.h"
#include "helpers/host_stream.h"
#include "helpers/throws.h"

namespace quorvane::platform::assets {
namespace {

using rux::archive::archive_append_failed;
using test::HostStream;
using test::ThrowsAt;

TEST(StreamArchive, CopiesWholeBetweenStreamsThatTrickle) {
  HostStream source(test::RandomBytes(40'000));
  // Longer than the source, so the copy is equal only if the 10,000 bytes left over are cut off.
  HostStream target(std::string(50'000, 'x'));
  // The copy must still begin at byte 0 and not where the host left the stream.
  source.position = 100;
  // With at most 7 bytes per read and 3 per write, one archive call has to repeat the stream call
  // until its whole buffer is done.
  source.most_per_call = 7;
  target.most_per_call = 3;
  ReadStreamArchive from(&source);
  ReadWriteStreamArchive to(&target);

  EXPECT_EQ(rux::archive::copy_archive(from, to), 40'000u);
  EXPECT_EQ(target.bytes, source.bytes);
  EXPECT_EQ(test::ContentOf(to), source.bytes);
}

TEST(StreamArchive, AStalledReaderIsUnreadableUntilMoved) {
  HostStream stream("0123456789");
  stream.fails_at = 4;
  ReadStreamArchive archive(&stream);
  std::uint8_t bytes[10];
  EXPECT_EQ(archive.read(bytes), 4u);
  EXPECT_FALSE(archive.readable());
  // A seek clears the stalled state, even though the stream would stop at byte 4 again.
  archive.seek(0);
  EXPECT_TRUE(archive.readable());
  // A seek beyond the end is held at the size.
  EXPECT_EQ(archive.seek(~0ull), 10u);
}

TEST(StreamArchive, AWriterTracksItsSizeAndCannotBeCut) {
  HostStream stream;
  WriteStreamArchive archive(&stream);
  test::WriteText(archive, "abcdef");
  archive.seek(2);
  test::WriteText(archive, "X");
  // Cutting answers 0 and changes nothing. The offset is 3 because X was written at 2, and
  // overwriting leaves the size at 6.
  EXPECT_EQ(archive.truncate(1), 0u);
  EXPECT_EQ(archive.offset(), 3u);
  EXPECT_EQ(archive.size(), 6u);
  EXPECT_EQ(stream.bytes, "abXdef");
}

TEST(StreamArchive, AWriteThatStopsShortThrows) {
  HostStream stream;
  stream.fails_at = 4;
  WriteStreamArchive archive(&stream);
  EXPECT_THROW(archive.write(rux::as_bytes("abcdef")), archive_append_failed);
}

TEST(StreamArchive, ARefusedTruncationThrowsUnlessTheLengthIsRight) {
  HostStream stream("0123456789");
  stream.refuses_truncate = true;
  ReadWriteStreamArchive archive(&stream);
  EXPECT_THROW(archive.truncate(4), archive_append_failed);
  EXPECT_EQ(archive.size(), 10u);
  // The length is already 10, so the refusal of the stream does not matter.
  EXPECT_EQ(archive.truncate(10), 10u);
}

TEST(StreamArchive, AStreamThatIsNotOpenIsRefusedAndNotClosed) {
  HostStream stream;
  stream.open = false;
  const std::string text = "stream can not open!!";
  EXPECT_THAT([&] { ReadStreamArchive archive(&stream); }, ThrowsAt<stream_open_failed>(49, text));
  EXPECT_THAT([&] { WriteStreamArchive archive(&stream); }, ThrowsAt<stream_open_failed>(125, text));
  EXPECT_THAT([&] { ReadWriteStreamArchive archive(&stream); }, ThrowsAt<stream_open_failed>(210, text));
  EXPECT_THAT([&] { ReadStreamArchive archive(nullptr); }, ThrowsAt<stream_open_failed>(49, text));
  // A constructor that throws leaves no object behind, so no destructor runs that could close the
  // stream.
  EXPECT_EQ(stream.times_closed, 0);
}

TEST(StreamArchive, EachArchiveClosesItsStreamOnce) {
  HostStream stream;
  // The returned archive is dropped at the end of the statement, which destroys it and closes the
  // stream.
  rux::archive::make_archive<ReadStreamArchive>(&stream);
  rux::archive::make_archive<WriteStreamArchive>(&stream);
  rux::archive::make_archive<ReadWriteStreamArchive>(&stream);
  EXPECT_EQ(stream.times_closed, 3);
}

TEST(StreamArchive, AnOwningArchiveKeepsItsStreamAlive) {
  auto stream = core::memory::MakeCounted<core::io::IDataStream>(std::make_unique<HostStream>("kept"));
  OwnReadWriteStreamArchive archive(stream);
  // The archive holds a pointer of its own, so the stream outlives this release.
  stream.release();
  EXPECT_EQ(test::ContentOf(archive), "kept");
}

}  // namespace
}  // namespace quorvane::platform::assets
