#pragma once

#include "calyxon4/storage/package_properties.h"
#include "rux/torvek/vfs/ivfs.h"

namespace quorvane::platform::assets {

/// What the "cnx.xml" and "core.xml" of all folders in `stored` say. A part that is missing is skipped; one
/// that is malformed throws xml_malformed_ex.
PackageProperties ReadPackageParts(torvek::fs::IVfs& stored);

}  // namespace quorvane::platform::assets
