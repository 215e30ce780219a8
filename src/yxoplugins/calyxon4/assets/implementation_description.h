#pragma once

#include <optional>

#include "rux/common/iarchive.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// Which shader an implementation uses, and under which tag. Only the host gives the texts a meaning.
struct ShaderBinding {
  rux::string val;
  rux::string tag;
};

/// The first "desc" inside a "bindings" element whose target is "shader", if the implementation description
/// has one. Throws xml_malformed_ex unless the whole document is well-formed.
std::optional<ShaderBinding> ReadShaderBinding(rux::archive::iarchive& description);

}  // namespace quorvane::platform::assets
