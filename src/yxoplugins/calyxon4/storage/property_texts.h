#pragma once

#include <span>

#include "calyxon4/properties/property_base.h"

namespace quorvane::platform::assets {

/// Whether the value is one text or a list of texts.
inline bool HoldsTexts(PropertyBase& property) {
  return property.Data<rux::string>() || property.List<rux::string>();
}

/// The elements of such a value; none for any other.
inline std::span<rux::string> TextsOf(PropertyBase& property) {
  if (auto* text = property.Data<rux::string>()) return {text, 1};
  return property.Elements<rux::string>();
}

/// Makes such a value hold `texts`; one text takes the first of them, or becomes empty. Any other stays.
inline void AssignTexts(PropertyBase& property, std::span<const rux::string> texts) {
  if (!property.SetElements<rux::string>(texts)) {
    property.SetData(texts.empty() ? rux::string() : texts.front());
  }
}

}  // namespace quorvane::platform::assets
