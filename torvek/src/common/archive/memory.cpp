#include "rux/common/archive/memory.h"

#include <cstring>

namespace rux::archive {
namespace {

std::size_t read_at(const_byte_span content, std::uint64_t& position, byte_span into) {
  if (position >= content.size() || into.empty()) return 0;
  const std::size_t count = std::min(into.size(), content.size() - position);
  std::memcpy(into.data(), content.data() + position, count);
  position += count;
  return count;
}

}  // namespace

std::size_t buffer_in::read(byte_span into) { return read_at(content(), position_, into); }

std::size_t buffer_io::read(byte_span into) { return read_at(buffer_, position_, into); }

std::size_t buffer_out::write(const_byte_span bytes) {
  if (bytes.empty()) return 0;
  if (position_ > buffer_.size()) buffer_.set_size(position_);
  const std::size_t overwritten = std::min(bytes.size(), buffer_.size() - position_);
  std::copy_n(bytes.data(), overwritten, buffer_.data() + position_);
  buffer_.append(bytes.subspan(overwritten));
  position_ += bytes.size();
  return bytes.size();
}

std::uint64_t buffer_out::truncate(std::uint64_t size) {
  buffer_.set_size(size);
  position_ = std::min(position_, size);
  return size;
}

}  // namespace rux::archive
