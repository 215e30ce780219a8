#pragma once

#include "rux/common/exception.h"

namespace quorvane::platform::assets {

/// A folder or stream of the library is missing, cannot be made, or would have a name that is not safe.
struct QelFsErr : rux::exception {};

/// The table of contents has a newer format than this system reads.
struct QelVersionErr : rux::exception {};

/// The library lacks the schema of one of its assets. The text is the schema's name.
struct SchemaNotFoundErr : rux::exception {};

/// The source name in the messages of all three.
inline constexpr char kLibrarySource[] = "generallibrary";

}  // namespace quorvane::platform::assets
