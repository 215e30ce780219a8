#pragma once

#include "calyxon4/legacy/legacy_scene.h"
#include "rux/common/iarchive.h"

namespace quorvane::platform::assets {

/// Reads an "objects.xml", passing over elements that are unknown or out of place. Throws xml_malformed_ex if
/// it is not well-formed, or a pair of its graph has the wrong shape.
LegacyScene ReadLegacyScene(rux::archive::iarchive& input);

}  // namespace quorvane::platform::assets
