#pragma once

#include "calyxon4/storage/library_content.h"

namespace quorvane::platform::assets {

/// See GeneralLibrary::ConvertLegacyLayout. Throws QelFsErr, and what a commit throws.
bool ConvertToCurrentLayout(LibraryContent& library);

}  // namespace quorvane::platform::assets
