#pragma once

#include <cstdint>
#include <string_view>

#include "calyxon4/assets/property_table.h"
#include "quorvane/platform/assets/asset_definition.h"
#include "quorvane/platform/assets/asset_instance.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// The operations that IAssetInstance and IAssetDefinition have in common: counting, and reading the metadata
/// that every asset carries as ordinary properties.
template <class T>
class AssetAdaptor : public PropertyTable<T> {
 public:
  T* AddRef() final;
  std::uint64_t Release() final { return IntrusiveCounter::Release(); }
  std::uint64_t GetRefCount() const final { return this->ref_count(); }

  IAssetSchema* GetSchema() const final;
  bool IsOfSchema(const IString& schema_id) const final;

  void GetUIName(IString& name, const IString& locale) const final;
  void GetDescription(IString& description, const IString& locale) const final;
  bool GetSwatch(IString& swatch) const final;
  void GetVersionGUID(IString& guid) const final;

  std::uint64_t GetKeywordCount() const final;
  bool GetKeyword(std::uint64_t index, IString& keyword, const IString& locale) const final;
  std::uint64_t GetCategoryCount() const final;
  bool GetCategory(std::uint64_t index, IString& category, const IString& locale) const final;

  std::uint64_t GetThumbnailCount() const final;
  bool GetThumbnailName(std::uint64_t index, IString& name) const final;
  bool GetThumbnailPath(std::uint64_t index, IString& path) const final;

  std::uint64_t GetUIDefinitionCount() const final;
  bool GetUIDefinitionName(std::uint64_t index, IString& name) const final;
  bool GetUIDefinitionPath(std::uint64_t index, IString& path) const final;

  std::uint64_t GetImplementationCount() const final;
  bool GetImplementationIdentifier(std::uint64_t index, IString& identifier) const final;
  bool GetImplementationURI(std::uint64_t index, IString& uri) const final;

 protected:
  static constexpr std::string_view kIndexOutOfBound = "Index is out of bound.";

  using PropertyTable<T>::PropertyTable;

  /// Whether the asset has an implementation with that identifier.
  bool HasImplementation(std::string_view identifier) const;

 private:
  const rux::string* FindAliasedName(std::string_view alias) const final;

  /// The message with the key `text`, sought first in the asset's own library; else `text` itself.
  rux::string GetLocalizedValue(const rux::string& text, const IString& locale) const;
  bool GetLocalizedElement(std::string_view list, std::uint64_t index, IString& text,
                           const IString& locale) const;
  const rux::string& GetCachedAssetLibID() const;

  mutable rux::string asset_lib_id_cache_;  ///< The first identifier seen that was not empty.
};

extern template class AssetAdaptor<IAssetDefinition>;
extern template class AssetAdaptor<IAssetInstance>;

}  // namespace quorvane::platform::assets
