#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rux/common/string.h"

// Lists inside the attributes of a schema document: ',' or '|' ends an item, and '\' makes the next character
// an ordinary one.
namespace quorvane::platform::assets {

/// `item` in the form that SplitSchemaList turns back into that one item.
std::string EscapeListItem(std::string_view item);

/// The escaped items, with ',' between them.
std::string JoinSchemaList(std::span<const rux::string> items);

/// The unescaped items; at least one, since the empty text is one empty item.
std::vector<rux::string> SplitSchemaList(std::string_view text);

/// The items as numbers; 0 for one that is no number.
std::vector<double> ParseNumberList(std::string_view text);

}  // namespace quorvane::platform::assets
