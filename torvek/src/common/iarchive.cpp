/*
 * Reports the bytes left to read, or nullopt for a reader that is not a sequence.
 */
#include "rux/common/iarchive.h"

#include <algorithm>

namespace rux::archive {

std::optional<std::uint64_t> reader::remaining() {
  auto* position = dynamic_cast<sequence*>(this);
  if (!position) return std::nullopt;
  const std::uint64_t size = position->size();
  // An offset past the end gives zero instead of wrapping around.
  return size - std::min(position->offset(), size);
}

}  // namespace rux::archive
