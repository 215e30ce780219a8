#pragma once

#include "calyxon4/storage/package_properties.h"
#include "rux/torvek/vfs/ivfs.h"

namespace quorvane::platform::assets {

/// Writes all parts that describe `package`, the tree as its users see it, into `stored`, the file system
/// under it. Throws qel_package_error if one cannot be opened; those before it stay written.
void WritePackageParts(torvek::fs::IVfs& package, const PackageProperties& properties,
                       torvek::fs::IVfs& stored);

}  // namespace quorvane::platform::assets
