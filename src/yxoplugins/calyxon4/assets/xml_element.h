#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::platform::assets {

/// An element of a schema document that is being written. Names are constants, and are not copied.
struct XmlElement {
  explicit XmlElement(std::string_view element_name) : name(element_name) {}

  /// Appends an attribute. Attributes are printed in the order they were added.
  XmlElement& Add(std::string_view attribute, std::string_view value) {
    attributes.emplace_back(attribute, value);
    return *this;
  }

  std::string_view name;
  std::vector<std::pair<std::string_view, std::string>> attributes;
  std::vector<XmlElement> children;
};

/// The bytes of the schema document under `root`: ASCII, without a declaration. They do not depend on the
/// settings of libxml2, which the host may share. Nothing if a value holds what XML cannot.
std::optional<std::string> PrintSchemaDocument(const XmlElement& root);

}  // namespace quorvane::platform::assets
