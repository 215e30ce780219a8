#pragma once

#include <cstdint>
#include <limits>

#include "rux/common/buffer.h"
#include "rux/common/iarchive.h"

namespace rux::archive {

inline constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

/// Copies from position to position until the limit is reached, the reader delivers no more or the writer
/// is not writable. Answers the count.
std::uint64_t copy_data(reader& from, writer& to, std::uint64_t limit = kNoLimit);

/// Makes `target` hold what `source` delivers, from the start of both, and answers the count.
std::uint64_t copy_archive(iarchive& source, iarchive& target);

/// Everything that `source` delivers from its start.
buffer read_all(iarchive& source);

}  // namespace rux::archive
