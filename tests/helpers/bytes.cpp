/*
 * Builds the byte strings that tests compare with or feed in; the number writers share
 * LittleEndian(), and Counted() and TakeCounted() are inverses.
 */
#include "helpers/bytes.h"

#include <bit>
#include <cctype>
#include <cstring>
#include <random>

namespace test {
namespace {

// Shifts out the lowest byte first, so the value 0x0102 at width 4 gives 02 01 00 00.
std::string LittleEndian(std::uint64_t value, int width) {
  std::string bytes;
  for (int i = 0; i < width; ++i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}

}  // namespace

std::string Hex(std::string_view digits) {
  std::string bytes;
  std::string pair;
  for (char digit : digits) {
    // The cast matters because isspace() is undefined for negative values, which a plain char may
    // hold.
    if (std::isspace(static_cast<unsigned char>(digit))) continue;
    pair += digit;
    if (pair.size() < 2) continue;
    bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
    pair.clear();
  }
  return bytes;
}

std::string U16(std::uint16_t value) { return LittleEndian(value, 2); }
std::string U32(std::uint32_t value) { return LittleEndian(value, 4); }
std::string F64(double value) { return LittleEndian(std::bit_cast<std::uint64_t>(value), 8); }

std::string Counted(std::string_view text) {
  return U32(static_cast<std::uint32_t>(text.size())) + std::string(text);
}

std::string TakeCounted(std::string_view& texts) {
  std::uint32_t length = 0;
  std::memcpy(&length, texts.data(), sizeof length);
  std::string text(texts.substr(sizeof length, length));
  texts.remove_prefix(sizeof length + length);
  return text;
}

// Without a match, find() gives npos, and replace() then throws std::out_of_range.
std::string Replaced(std::string_view text, std::string_view from, std::string_view to) {
  return std::string(text).replace(text.find(from), from.size(), to);
}

std::string RandomBytes(std::size_t count, unsigned seed) {
  // The standard fixes the output of mt19937 for a seed, so the bytes repeat on every platform.
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

}  // namespace test
