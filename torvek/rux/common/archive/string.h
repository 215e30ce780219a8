#pragma once

#include <string_view>

#include "rux/common/iarchive.h"
#include "rux/common/string.h"

namespace rux::archive {

/// A 32-bit length, then the bytes, with no terminator. Throws as save_count().
void save_string(writer& out, std::string_view text);

/// Loads onto the target's own heap. Throws read_failed, with the target empty, if the text is cut short.
void load_string(reader& in, string& target);
string load_string(reader& in);

}  // namespace rux::archive
