#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Tests hold bytes in std::string, which compares, joins and prints well.
namespace test {

/// The bytes written as hexadecimal digits: Hex("03 00 00 00 61"). White space is skipped.
std::string Hex(std::string_view digits);

/// Little-endian numbers, and a text behind its 32-bit length, as the stored formats have them.
std::string U16(std::uint16_t value);
std::string U32(std::uint32_t value);
std::string F64(double value);
std::string Counted(std::string_view text);

/// Removes what Counted() made from the front of `texts`, and answers the text.
std::string TakeCounted(std::string_view& texts);

/// `text` with its first `from` replaced. Throws if there is none.
std::string Replaced(std::string_view text, std::string_view from, std::string_view to);

/// Bytes that do not compress; the same for the same seed.
std::string RandomBytes(std::size_t count, unsigned seed = 1);

}  // namespace test
