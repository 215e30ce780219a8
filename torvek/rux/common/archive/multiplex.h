#pragma once

#include <memory>

#include "rux/common/iarchive.h"

// A multiplexed view is an archive with a position of its own, starting at 0, over a random-access source
// that other views use too. It moves the source there before each operation, and seeks as the source does.
namespace rux::archive {

enum class view_access { read, write, read_write };

/// A view that borrows `source`, which must outlive it and have the capabilities that `access` asks for.
archive_ptr multiplex_deletor(iarchive& source, view_access access);

/// A view that keeps its source alive. An archive_ptr converts to the argument.
archive_ptr multiplex_owner(std::shared_ptr<iarchive> source, view_access access);

}  // namespace rux::archive
