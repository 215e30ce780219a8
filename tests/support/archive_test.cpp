/*
 * Checks typed loads and saves, copying, the memory archives and the views multiplexed over one
 * archive. A reader that delivers little at a time stands in for sources of unknown size, so loops
 * that trust a single read fail. The views are compared step by step with a plain string that
 * serves as model.
 */
#include <algorithm>
#include <random>

#include <gmock/gmock.h>

#include "helpers/archives.h"
#include "helpers/bytes.h"
#include "helpers/counting_heap.h"
#include "helpers/throws.h"
#include "rux/common/archive/binary.h"
#include "rux/common/archive/string.h"

namespace rux::archive {
namespace {

using test::ContentOf;
using test::Hex;
using test::ThrowsAt;

/// Delivers seven bytes a call and knows no size. After its content it stays readable but delivers nothing.
class StallingReader : public archiveT<reader> {
 public:
  explicit StallingReader(std::string content) : content_(std::move(content)), source_(as_bytes(content_)) {}

  std::size_t read(byte_span into) override {
    return source_.read(into.first(std::min<std::size_t>(into.size(), 7)));
  }
  bool readable() override { return true; }

 private:
  // Declared before source_, which refers to its bytes and is initialised from it.
  std::string content_;
  buffer_in source_;
};

TEST(TypedIo, WritesLittleEndianWithoutPadding) {
  mem_read_write_archive archive;
  save_u8(archive, 0xFE);
  save_u16(archive, 0x0102);
  save_u32(archive, 258);
  save_string(archive, "abc");
  save_string(archive, "");
  // Numbers have their lowest byte first, so 258, or 0x0102, becomes 02 01 00 00. A string is a
  // four-byte length and its bytes without a terminator; an empty one is just the zero length.
  EXPECT_EQ(ContentOf(archive), Hex("FE 0201 02010000 03000000 616263 00000000"));

  archive.seek(0);
  EXPECT_EQ(load_u8(archive), 0xFE);
  EXPECT_EQ(load_u16(archive), 0x0102);
  EXPECT_EQ(load_u32(archive), 258u);
  EXPECT_EQ(load_string(archive), "abc");
  EXPECT_EQ(load_string(archive), "");
}

TEST(TypedIo, EveryCutStringThrowsAndLeavesTheTargetEmpty) {
  const std::string whole = test::Counted("hello");
  for (std::size_t length = 0; length < whole.size(); ++length) {
    buffer_in sized(as_bytes(whole).first(length));
    StallingReader stalling(whole.substr(0, length));
    string target = "old";
    // The whole is nine bytes, a length of four and "hello". Below four bytes the length itself is
    // cut. From four on, the sized buffer can tell at once that five bytes are not there, whereas
    // the stalling reader fails only when its data runs out, hence the different numbers.
    EXPECT_THAT([&] { load_string(sized, target); }, ThrowsAt<read_failed>(length < 4 ? 274 : 72));
    EXPECT_THAT([&] { load_string(stalling, target); }, ThrowsAt<read_failed>(274));
    EXPECT_EQ(target, "");
  }
}

TEST(TypedIo, LongStringLoadsFromShortReads) {
  const std::string text = test::RandomBytes(5000);
  // At seven bytes a call, 5000 bytes take at least 715 reads.
  StallingReader in(test::Counted(text));
  EXPECT_EQ(load_string(in).view(), text);
}

TEST(Copy, GoesOnAfterShortReadsAndCutsALongerTarget) {
  const std::string content = test::RandomBytes(40000);
  StallingReader source(content);
  const archive_ptr target = test::MemoryArchive(std::string(50000, 'x'));
  // The source claims to be readable even at its end, so the copy has to stop when a read delivers
  // nothing. The last 10000 bytes of the old target must go.
  EXPECT_EQ(copy_archive(source, *target), content.size());
  EXPECT_EQ(ContentOf(*target), content);
}

TEST(Copy, StopsAtTheLimit) {
  buffer_in source(as_bytes("0123456789"));
  mem_read_write_archive target;
  EXPECT_EQ(copy_data(source, target, 5), 5u);
  // Nothing may be read ahead: the source stays at the limit, ready for whoever reads on.
  EXPECT_EQ(source.offset(), 5u);
  EXPECT_EQ(ContentOf(target), "01234");
}

TEST(MemoryArchive, OffersOnlyItsCapabilities) {
  buffer_in in(as_bytes("0123456789"));
  EXPECT_EQ(in.query_writer(), nullptr);
  EXPECT_EQ(in.query_ideletor(), nullptr);
  EXPECT_EQ(mem_write_archive().query_reader(), nullptr);
  // The archive below can write, but a view made for reading must not offer it.
  EXPECT_EQ(multiplex_deletor(*test::MemoryArchive(), view_access::read)->query_writer(), nullptr);
  // A seek beyond the end of this read-only buffer stops at its size, ten.
  EXPECT_EQ(multiplex_deletor(in, view_access::read)->query_random()->seek(100), 10u);
}

TEST(MemoryArchive, ImpossibleSizeIsRefusedWithTheContentIntact) {
  const archive_ptr archive = test::MemoryArchive("abc");
  EXPECT_THROW(archive->query_writer()->truncate(std::uint64_t{1} << 63), std::length_error);
  EXPECT_EQ(ContentOf(*archive), "abc");
}

// The heap hands out dirty memory, so a gap that is not zeroed shows.
TEST(MultiplexedViews, BehaveLikePositionsInOneByteVector) {
  test::CountingHeap heap;
  auto source = std::make_shared<mem_read_write_archive>(buffer(&heap));
  // Initialisers in braces run from left to right, so the first view takes *source before the move
  // empties the pointer. The second view keeps the archive alive.
  const archive_ptr views[] = {multiplex_deletor(*source, view_access::read_write),
                               multiplex_owner(std::move(source), view_access::read_write)};
  std::string model;
  std::size_t positions[] = {0, 0};
  std::mt19937 draw(5);

  for (unsigned round = 0; round < 2000; ++round) {
    // Rounds take the views in the order 0, 1, 0, so both a change of view and two steps in a row
    // on one view occur.
    iarchive& view = *views[round % 3 % 2];
    std::size_t& position = positions[round % 3 % 2];
    const std::size_t amount = draw() % 200 + 1;
    switch (draw() % 4) {
      case 0: view.query_random()->seek(position = amount); break;
      case 1:
        view.query_writer()->truncate(amount);
        model.resize(amount);
        // Truncating pulls back the position of the view that did it. The other view may be left
        // beyond the end.
        position = std::min(position, amount);
        break;
      case 2:
        test::WriteText(view, test::RandomBytes(amount, round));
        // Resizing fills a gap with zeros. With 100 bytes and position 150, writing 20 bytes gives
        // 170, of which bytes 100 to 149 are zero.
        model.resize(std::max(model.size(), position + amount));
        model.replace(position, amount, test::RandomBytes(amount, round));
        position += amount;
        break;
      default:
        std::vector<std::uint8_t> bytes(amount);
        bytes.resize(block_read(*view.query_reader(), bytes));
        ASSERT_EQ(as_text(bytes), model.substr(std::min(position, model.size()), amount));
        position += bytes.size();
    }
    ASSERT_EQ(view.query_random()->offset(), position);
    ASSERT_EQ(view.query_random()->size(), model.size());
  }
}

TEST(TypedIo, CountBeyond32BitsIsRefusedNotCut) {
  mem_write_archive out;
  // Cut to 32 bits, this count would be saved as 0. It is refused before anything is written, as
  // the content below holds just the four bytes of the largest count.
  EXPECT_THROW(save_count(out, std::size_t{1} << 32), std::length_error);
  save_count(out, 0xFFFFFFFF);
  EXPECT_EQ(as_text(out.content()), "\xFF\xFF\xFF\xFF");
}

}  // namespace
}  // namespace rux::archive
