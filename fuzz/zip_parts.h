#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "helpers/zip_tool.h"

// Takes zips apart and puts them together without starting a process, and without the code under test.
namespace fuzz {

using Parts = std::vector<test::ZipEntry>;

/// The entries by their local headers, up to the first that is cut off or too large. Checks nothing else.
Parts Unpack(std::string_view zip);

/// A valid zip of stored entries.
std::string Pack(const Parts& parts);

}  // namespace fuzz
