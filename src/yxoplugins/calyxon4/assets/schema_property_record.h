#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "calyxon4/properties/zelk_bounds.h"
#include "calyxon4/properties/zelk_choice_list.h"
#include "quorvane/platform/assets/property_flags.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// What one element of a schema document says, or one call of an `IAssetSchema::Add...Property`.
struct SchemaPropertyRecord {
  rux::string element;  ///< Chooses the family of the value.
  rux::string id;
  rux::string label;
  PropertyFlags flags = PropertyFlags::None;
  bool from_xml = false;

  rux::string type;
  rux::string unit;
  rux::string alias;
  rux::string file;

  rux::string val_text;             ///< "val" as it stands in the document.
  std::vector<rux::string> values;  ///< Its items.

  /// Red, green, blue and alpha of each colour, equally many; or one x, y and z.
  std::array<std::vector<double>, 4> components;

  // The single value, or the first of a list.
  double number = 0;
  std::int32_t integer = 0;
  bool boolean = false;
  bool is_texture = false;

  IntrusivePtr<ZELKBounds> bounds;       ///< May be null.
  IntrusivePtr<ZELKChoiceList> choices;  ///< May be null.
};

}  // namespace quorvane::platform::assets
