#pragma once

#include <string_view>

namespace quorvane::platform::assets {

class PropertyBase;

/// The library whose package holds a schema, as far as that schema needs it.
class SchemaOwner {
 public:
  /// The formats of a package whose schemas need allowances when they are merged.
  enum class Format {
    kCurrent,
    /// DefinitionIteratorProperties 3.0: texture URIs may be declared as plain URIs.
    kPlainTextureUris,
    /// DefinitionIteratorProperties 3.1 with InstanceProperties 3.0: the flag `Metadata` is unreliable.
    kStrayMetadataFlags,
  };

  virtual Format GetSchemaFormat() const = 0;

  /// Copies the files that a URI property names into the package, as far as the library's embed options ask
  /// for it, and makes the value refer to the copies.
  virtual void EmbedResource(PropertyBase& property, std::string_view asset_name) = 0;

 protected:
  ~SchemaOwner() = default;
};

}  // namespace quorvane::platform::assets
