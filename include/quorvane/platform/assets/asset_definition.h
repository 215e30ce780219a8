#pragma once

#include <cstdint>

#include "quorvane/platform/assets/property.h"
#include "quorvane/platform/core/export.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::assets {

class IAssetInstance;
class IAssetSchema;

/// A preset: a named set of values for the properties of one schema, from which instances are made.
///
/// Definitions are counted. Every operation that answers a definition gives the caller one reference, which
/// the caller gives back with `Release`.
///
/// Getters that take a `locale` use the stored text as a message key, and answer that text itself when no
/// message file has it or the locale is empty. They throw if a message file is malformed. Getters that take
/// an `index` report "Index is out of bound." and answer false, leaving their output alone, when it is not
/// below the matching count. Metadata that the schema does not declare reads as empty, 0 or false.
class CALYXON_API IAssetDefinition {
 public:
  class IIterator;
  using IProperty = IPropertyTable::IProperty;
  using Enumeration = IPropertyTable::Enumeration;
  using ConstEnumeration = IPropertyTable::ConstEnumeration;

  /// Gives back one reference and answers how many are left. A library keeps its presets at 0 too.
  virtual std::uint64_t Release() = 0;

  /// The identifier under which the library holds the definition.
  virtual void GetName(core::string::IString& name) const = 0;

  /// The name to show to the user.
  virtual void GetUIName(core::string::IString& name, const core::string::IString& locale) const = 0;

  /// The asset type, such as "materialappearance". "RPCGeometry" is answered as "proceduralgeometry".
  virtual void GetAssetType(core::string::IString& asset_type) const = 0;

  /// The number of keywords.
  virtual std::uint64_t GetKeywordCount() const = 0;

  /// One keyword.
  virtual bool GetKeyword(std::uint64_t index, core::string::IString& keyword,
                          const core::string::IString& locale) const = 0;

  /// The number of categories.
  virtual std::uint64_t GetCategoryCount() const = 0;

  /// One category.
  virtual bool GetCategory(std::uint64_t index, core::string::IString& category,
                           const core::string::IString& locale) const = 0;

  /// 1 if the definition has a thumbnail, else 0.
  virtual std::uint64_t GetThumbnailCount() const = 0;

  /// The name of the property that holds the thumbnail: "thumbnail".
  virtual bool GetThumbnailName(std::uint64_t index, core::string::IString& name) const = 0;

  /// The thumbnail's path or resource URI, with native separators.
  virtual bool GetThumbnailPath(std::uint64_t index, core::string::IString& path) const = 0;

  /// The value of the property "version".
  virtual std::uint32_t GetVersion() const = 0;

  /// The value of the property "revision".
  virtual std::uint32_t GetRevision() const = 0;

  /// The swatch. False, leaving `swatch` alone, if there is none or it is empty.
  virtual bool GetSwatch(core::string::IString& swatch) const = 0;

  /// The number of user-interface definitions: always 2.
  virtual std::uint64_t GetUIDefinitionCount() const = 0;

  /// The name of a user-interface definition: "UIDefinition" or "AdvancedUIDefinition".
  virtual bool GetUIDefinitionName(std::uint64_t index, core::string::IString& name) const = 0;

  /// The path of a user-interface definition, with native separators. It may be empty.
  virtual bool GetUIDefinitionPath(std::uint64_t index, core::string::IString& path) const = 0;

  /// The number of implementations, one for each renderer or previewer that the schema supports.
  virtual std::uint64_t GetImplementationCount() const = 0;

  /// The name of an implementation, such as "ImplementationGeneric".
  virtual bool GetImplementationIdentifier(std::uint64_t index, core::string::IString& identifier) const = 0;

  /// The path of an implementation's file, with native separators. It may be empty.
  virtual bool GetImplementationURI(std::uint64_t index, core::string::IString& uri) const = 0;

  /// The description. An empty one is answered too, after a report.
  virtual void GetDescription(core::string::IString& description,
                              const core::string::IString& locale) const = 0;

  /// Whether a browser should leave the preset out.
  virtual bool IsHidden() const = 0;

  /// The identifier of the library that the definition comes from. False, leaving `library_id` alone, if it
  /// is empty.
  virtual bool GetAssetLibID(core::string::IString& library_id) const = 0;

  /// The definition's schema, which belongs to the manager.
  virtual IAssetSchema* GetSchema() const = 0;

  /// A new instance with the definition's values, and new instances of its connected assets. It carries one
  /// reference for the caller. Null if the connections form a cycle, or are too deep or too many.
  virtual IAssetInstance* CreateInstance() = 0;

  /// Takes one more reference and answers this definition.
  virtual IAssetDefinition* AddRef() = 0;

  /// Whether the definition's schema, or one of its bases, has the identifier `schema_id`.
  virtual bool IsOfSchema(const core::string::IString& schema_id) const = 0;

  /// The number of references to the definition, those of its instances included.
  virtual std::uint64_t GetRefCount() const = 0;

  /// The text that identifies this version of the asset. While none is stored, every call makes up a new one.
  virtual void GetVersionGUID(core::string::IString& guid) const = 0;

 protected:
  virtual ~IAssetDefinition() = default;

 public:
  /// A new enumeration of the properties in name order, positioned on the first. The caller gives it back
  /// with `ReleaseEnumeration` before it releases the definition.
  virtual ConstEnumeration* GetProperties(bool public_only) const = 0;
  /// The same, over properties that can be changed.
  virtual Enumeration* GetProperties(bool public_only) = 0;

  /// Destroys an enumeration that `GetProperties` made. Null is ignored.
  virtual void ReleaseEnumeration(ConstEnumeration* enumeration) const = 0;
  /// The same, for an enumeration of properties that can be changed.
  virtual void ReleaseEnumeration(Enumeration* enumeration) const = 0;

  /// The property with that name, or with that alias in the schema; null if there is none. It belongs to the
  /// definition.
  virtual const IProperty* FindProperty(const core::string::IString& name) const = 0;
  /// The same, as a property that can be changed.
  virtual IProperty* FindProperty(const core::string::IString& name) = 0;
};

/// Walks the presets of a library in the order of their identifiers, and reads what a browser shows of each
/// without loading the rest. It starts on the first preset and belongs to the caller, who calls `Release`.
///
/// Past the last preset, or once the library is closed, there is no current preset: texts are empty, counts
/// are 0 and the answer is false or null. Getters that take an `index` answer false, leaving their output
/// alone, when it is not below the matching count. Texts are localized as those of a definition are.
class CALYXON_API IAssetDefinition::IIterator {
 public:
  /// Whether there is no preset at all to walk.
  virtual bool IsEmpty() const = 0;

  /// Moves on. False when that leads past the last preset, or the iterator was there already.
  virtual bool Next() = 0;

  /// Moves back, also from past the last preset. False on the first preset.
  virtual bool Previous() = 0;

  /// Loads the current preset and answers it with one reference for the caller. Null if its schema is
  /// unknown.
  virtual IAssetDefinition* GetDefinition() = 0;

  /// The identifier of the current preset.
  virtual void GetName(core::string::IString& name) const = 0;

  /// The name to show to the user, without trailing blanks.
  virtual bool GetUIName(core::string::IString& name, const core::string::IString& locale) const = 0;

  /// The number of keywords.
  virtual std::uint64_t GetKeywordCount() const = 0;

  /// One keyword.
  virtual bool GetKeyword(std::uint64_t index, core::string::IString& keyword,
                          const core::string::IString& locale) const = 0;

  /// The number of categories.
  virtual std::uint64_t GetCategoryCount() const = 0;

  /// One category.
  virtual bool GetCategory(std::uint64_t index, core::string::IString& category,
                           const core::string::IString& locale) const = 0;

  /// 1 if the preset has a thumbnail, else 0.
  virtual std::uint64_t GetThumbnailCount() const = 0;

  /// The name of the property that holds the thumbnail: "thumbnail".
  virtual bool GetThumbnailName(std::uint64_t index, core::string::IString& name) const = 0;

  /// The thumbnail's path or resource URI, exactly as stored.
  virtual bool GetThumbnail(std::uint64_t index, core::string::IString& path) const = 0;

  /// The description.
  virtual bool GetDescription(core::string::IString& description,
                              const core::string::IString& locale) const = 0;

  /// Whether a browser should leave the preset out.
  virtual bool IsHidden() const = 0;

  /// The identifier of the preset's schema.
  virtual bool GetBaseSchema(core::string::IString& schema_id) const = 0;

  /// The version GUID, or the preset's identifier while none is stored. Without a current preset `guid` is
  /// left alone.
  virtual void GetVersionGUID(core::string::IString& guid) const = 0;

  virtual ~IIterator() = default;

  /// Destroys the iterator.
  virtual void Release() = 0;
};

}  // namespace quorvane::platform::assets
