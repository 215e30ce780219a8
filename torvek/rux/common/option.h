#pragma once

#include "rux/common/string.h"

namespace rux {

/// Addresses an option of a file-system entry.
struct option_key {
  string path;
  string name;
};

/// An option's content as text, with a word that says how to read it ("uuid", "time", "bool", ...).
struct option_value {
  string type;
  string value;
};

}  // namespace rux
