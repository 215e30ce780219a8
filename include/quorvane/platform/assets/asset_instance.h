#pragma once

#include <cstdint>

#include "quorvane/platform/assets/asset_observer.h"
#include "quorvane/platform/assets/property.h"
#include "quorvane/platform/core/export.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::assets {

class IAssetDefinition;
class IAssetSchema;

/// One editable material, texture, light or other asset.
///
/// Instances are counted. Every operation that answers an instance gives the caller one reference, which the
/// caller gives back with `Release`. `FindProperty` also finds a property by an alias of the schema.
///
/// Getters that take a `locale` use the stored text as a message key, and answer that text itself when no
/// message file has it or the locale is empty. They throw if a message file is malformed. Getters that take
/// an `index` report "Index is out of bound." and answer false, leaving their output alone, when it is not
/// below the matching count. Metadata that the schema does not declare reads as empty and cannot be set.
class CALYXON_API IAssetInstance : public IPropertyTable {
 public:
  /// Gives back one reference and answers how many are left. The last one destroys the instance.
  virtual std::uint64_t Release() = 0;

  /// Reserved. Answers null.
  virtual void* GetReserved() const = 0;

  /// Whether the property "revision" holds `revision`.
  virtual bool RevisionEquals(std::int32_t revision) const = 0;

  /// Reserved. Answers false.
  virtual bool IsReservedA() const = 0;

  /// Reserved. Answers false.
  virtual bool IsReservedB() const = 0;

  /// Registers an observer, which stays the caller's and must live until it is removed or the instance goes.
  /// Observers are called in the order of registration. False for null, and with a report for an observer
  /// that is registered already.
  virtual bool AddObserver(IAssetObserver* observer) = 0;

  /// Unregisters an observer. False, with a report, if it is not registered.
  virtual bool RemoveObserver(IAssetObserver* observer) = 0;

  /// The name to show to the user.
  virtual void GetUIName(core::string::IString& name, const core::string::IString& locale) const = 0;

  /// Sets the name to show to the user. False, with a report, for an empty name.
  virtual bool SetUIName(const core::string::IString& name) = 0;

  /// 1 if the instance has a thumbnail, else 0.
  virtual std::uint64_t GetThumbnailCount() const = 0;

  /// The name under which `SetThumbnail` knows the thumbnail: "thumbnail".
  virtual bool GetThumbnailName(std::uint64_t index, core::string::IString& name) const = 0;

  /// The thumbnail's path or resource URI, with native separators.
  virtual bool GetThumbnailPath(std::uint64_t index, core::string::IString& path) const = 0;

  /// Removes the thumbnail. False, with a report, if `index` is not below `GetThumbnailCount`.
  virtual bool RemoveThumbnail(std::uint64_t index) = 0;

  /// Makes `path` the thumbnail. False unless `name` is "thumbnail".
  virtual bool SetThumbnail(const core::string::IString& name, const core::string::IString& path) = 0;

  /// The number of keywords.
  virtual std::uint64_t GetKeywordCount() const = 0;

  /// One keyword.
  virtual bool GetKeyword(std::uint64_t index, core::string::IString& keyword,
                          const core::string::IString& locale) const = 0;

  /// Removes one keyword. False, with a report, if there is none at `index`.
  virtual bool RemoveKeyword(std::uint64_t index) = 0;

  /// Appends a keyword. False for one that is present, and with a report for an empty one.
  virtual bool AddKeyword(const core::string::IString& keyword) = 0;

  /// The number of categories.
  virtual std::uint64_t GetCategoryCount() const = 0;

  /// One category.
  virtual bool GetCategory(std::uint64_t index, core::string::IString& category,
                           const core::string::IString& locale) const = 0;

  /// Removes one category. False, with a report, if there is none at `index`.
  virtual bool RemoveCategory(std::uint64_t index) = 0;

  /// Appends a category. False for one that is present, and with a report for an empty one.
  virtual bool AddCategory(const core::string::IString& category) = 0;

  /// The description. An empty one is answered too, after a report.
  virtual void GetDescription(core::string::IString& description,
                              const core::string::IString& locale) const = 0;

  /// Sets the description, which may be empty.
  virtual bool SetDescription(const core::string::IString& description) = 0;

  /// The definition that the instance was made from, with one reference for the caller; null if it has none.
  virtual IAssetDefinition* GetDefinition() = 0;

  /// Takes one more reference and answers this instance.
  virtual IAssetInstance* AddRef() = 0;

  /// An independent copy, with copies of the connected instances and without observers. It carries one
  /// reference for the caller. Null if the connections form a cycle, or are too deep or too many.
  virtual IAssetInstance* Clone() = 0;

  /// Whether `other` has the same schema and the same properties with the same values. The version GUID,
  /// library identifier, thumbnail, version and revision do not count. False for null.
  ///
  /// `compare_connected` also compares the connected assets, `public_only` ignores the values of properties
  /// that are not public, and `by_version_guid` compares the version GUIDs and nothing else.
  virtual bool IsEqual(const IAssetInstance* other, bool compare_connected, bool public_only,
                       bool by_version_guid) const = 0;

  /// The swatch. False, leaving `swatch` alone, if there is none or it is empty.
  virtual bool GetSwatch(core::string::IString& swatch) const = 0;

  /// Sets the swatch, which may be empty. False if the schema declares none.
  virtual bool SetSwatch(const core::string::IString& swatch) = 0;

  /// The material in its generic form, with one reference for the caller; it may be this very instance.
  /// Null if the instance is not a material or has no generic form.
  virtual IAssetInstance* GetGenericMaterial() = 0;

  /// Reads the description file of the implementation named `implementation`, and answers the "val" and "tag"
  /// of its first shader binding. False with both outputs empty if the file has no such binding; false with
  /// both left alone if there is no such implementation or its file cannot be found. Throws if the file is
  /// not well-formed XML.
  virtual bool ParseImplementation(const core::string::IString& implementation, core::string::IString& val,
                                   core::string::IString& tag) const = 0;

  /// The instance's schema, which belongs to the manager.
  virtual IAssetSchema* GetSchema() const = 0;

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

  /// Whether the instance's schema, or one of its bases, has the identifier `schema_id`.
  virtual bool IsOfSchema(const core::string::IString& schema_id) const = 0;

  /// The number of references to the instance, the library's own included.
  virtual std::uint64_t GetRefCount() const = 0;

  /// The text that identifies this version of the asset. While none is stored, every call makes up a new one.
  virtual void GetVersionGUID(core::string::IString& guid) const = 0;

  /// Sets the version GUID. False for an empty one.
  virtual bool SetVersionGUID(const core::string::IString& guid) = 0;

  /// Sets the version GUID to a new UUID.
  virtual void NewVersionGUID() = 0;

 protected:
  ~IAssetInstance() override = default;
};

}  // namespace quorvane::platform::assets
