#pragma once

#include "rux/common/iarchive.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// A local file that holds the bytes of a resource.
struct ExportedResource {
  rux::archive::archive_ptr archive;  ///< Open at its start.
  rux::string path;                   ///< With '/' separators.
};

}  // namespace quorvane::platform::assets
