/*
 * Reads and writes the zip format directly, using zlib just for inflating and checksums. Unpack
 * walks local headers from the front and ignores the central directory, while Pack writes both,
 * with contents stored uncompressed. What Pack writes, Unpack returns unchanged as long as no part
 * exceeds kLargestPart.
 */
#include "zip_parts.h"

#define ZLIB_CONST
#include <cstdint>
#include <cstring>

#include <zlib.h>

#include "helpers/bytes.h"

namespace fuzz {
namespace {

using test::U16;
using test::U32;

// Packed because it is copied straight from the file: the fields add up to the 30 bytes of a local
// header, with no padding.
struct [[gnu::packed]] LocalHeader {
  std::uint32_t signature;
  std::uint16_t version, flags, method, time, date;
  std::uint32_t crc, stored_size, size;
  std::uint16_t name_length, extra_length;
};

constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::uint32_t kCentralSignature = 0x02014B50;
constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint16_t kVersion = 20;
constexpr std::uint32_t kLargestPart = 1 << 16;

// The result has exactly size bytes; if the data ends early, the rest stays zero.
std::string Inflate(std::string_view deflated, std::uint32_t size) {
  std::string bytes(size, '\0');
  z_stream stream{};
  stream.next_in = reinterpret_cast<const Bytef*>(deflated.data());
  stream.avail_in = static_cast<uInt>(deflated.size());
  stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
  stream.avail_out = size;
  // Negative window bits select raw deflate, since zip entries carry no zlib header.
  inflateInit2(&stream, -MAX_WBITS);
  inflate(&stream, Z_FINISH);
  inflateEnd(&stream);
  return bytes;
}

std::string Size16(const auto& sized) { return U16(static_cast<std::uint16_t>(sized.size())); }
std::string Size32(std::string_view bytes) { return U32(static_cast<std::uint32_t>(bytes.size())); }
std::string Zeros(std::size_t count) { return std::string(count, '\0'); }

/// What the local and the central header have in common.
std::string CommonFields(const test::ZipEntry& part) {
  const uLong crc = crc32_z(0, reinterpret_cast<const Bytef*>(part.content.data()), part.content.size());
  // The eight zeros cover flags, method, time and date; method 0 means stored, hence the same size
  // twice.
  return U16(kVersion) + Zeros(8) + U32(static_cast<std::uint32_t>(crc)) + Size32(part.content) +
         Size32(part.content) + Size16(part.name) + U16(0);
}

}  // namespace

Parts Unpack(std::string_view zip) {
  Parts parts;
  for (LocalHeader header{}; zip.size() >= sizeof header;) {
    std::memcpy(&header, zip.data(), sizeof header);
    const std::size_t start = sizeof header + header.name_length + header.extra_length;
    const std::size_t end = start + header.stored_size;
    // Checking end first keeps the substr calls in range, and the size limit bounds what Inflate
    // allocates. The central directory's signature also ends the loop here.
    if (header.signature != kLocalSignature || end > zip.size() || header.size > kLargestPart) break;

    const std::string_view data = zip.substr(start, header.stored_size);
    parts.push_back({std::string(zip.substr(sizeof header, header.name_length)),
                     header.method == Z_DEFLATED ? Inflate(data, header.size) : std::string(data)});
    zip.remove_prefix(end);
  }
  return parts;
}

std::string Pack(const Parts& parts) {
  std::string entries;
  std::string directory;
  for (const test::ZipEntry& part : parts) {
    const std::string fields = CommonFields(part);
    // Size32(entries) is this part's local header offset, so it must be taken before entries
    // grows. With a first part "a" holding "xyz", the offsets are 0 and 34 (30 + 1 + 3).
    directory += U32(kCentralSignature) + U16(kVersion) + fields + Zeros(10) + Size32(entries) + part.name;
    entries += U32(kLocalSignature) + fields + part.name + part.content;
  }
  return entries + directory + U32(kEndSignature) + Zeros(4) + Size16(parts) + Size16(parts) +
         Size32(directory) + Size32(entries) + U16(0);
}

}  // namespace fuzz
