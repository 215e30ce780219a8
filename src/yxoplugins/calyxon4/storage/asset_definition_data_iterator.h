#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "calyxon4/services/string_conversions.h"
#include "calyxon4/storage/object_filter_iterator.h"
#include "quorvane/platform/assets/asset_definition.h"

namespace quorvane::platform::assets {

/// Shows a library's presets from their definition-iterator records. A property that a schema lacks, or
/// declares with another type, reads as empty.
class AssetDefinitionDataIterator final : public IAssetDefinition::IIterator {
 public:
  explicit AssetDefinitionDataIterator(ObjectFilterIterator position) : position_(std::move(position)) {}

  /// Null once it has gone.
  const LibraryContent* library() const { return position_.library(); }

  bool IsEmpty() const override { return position_.IsEmpty(); }
  bool Next() override { return position_.Next(); }
  bool Previous() override { return position_.Previous(); }
  IAssetDefinition* GetDefinition() override;
  void GetName(IString& name) const override;
  bool GetUIName(IString& name, const IString& locale) const override;
  std::uint64_t GetKeywordCount() const override;
  bool GetKeyword(std::uint64_t index, IString& keyword, const IString& locale) const override;
  std::uint64_t GetCategoryCount() const override;
  bool GetCategory(std::uint64_t index, IString& category, const IString& locale) const override;
  std::uint64_t GetThumbnailCount() const override;
  bool GetThumbnailName(std::uint64_t index, IString& name) const override;
  bool GetThumbnail(std::uint64_t index, IString& path) const override;
  bool GetDescription(IString& description, const IString& locale) const override;
  bool IsHidden() const override;
  bool GetBaseSchema(IString& schema_id) const override;
  void GetVersionGUID(IString& guid) const override;
  void Release() override { delete this; }

 private:
  /// The current asset with its definition-iterator group read; null if there is none.
  const PropertyTableImp* Shown() const;

  std::span<const rux::string> Texts(std::string_view property) const;
  bool GetLocalizedElement(std::string_view property, std::uint64_t index, IString& out,
                           const IString& locale) const;

  /// There must be a current asset.
  rux::string Localize(const rux::string& text, const IString& locale) const;

  ObjectFilterIterator position_;
};

}  // namespace quorvane::platform::assets
