#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "calyxon4/properties/text_values.h"

namespace quorvane::platform::assets {

/// The paths of one texture image. Reach it with `property.As<TextureURIValue>()`.
class TextureURIValue final
    : public FileReferenceTemplate<ValueClass::kTextureURIValue, IProperty::ITextureURIValue,
                                   ListShape<rux::string>> {
 public:
  TextureURIValue() = default;
  TextureURIValue(const TextureURIValue&) = delete;
  /// The verdict of Resolve is not taken over; what a file gave is.
  TextureURIValue& operator=(const TextureURIValue& other);

  bool Set(const IString& text, std::uint64_t index) override;
  bool SetDimension(std::uint64_t count) override;
  bool GetPathKind(std::uint32_t& kind, std::uint64_t index) const override;
  bool Resolve() const override;
  bool GetFileName(IString& name) const override;
  void SetFileName(const IString& name) override;

  /// SetFileName for text that is UTF-8 already.
  void AssignFileName(std::string_view name);

  /// AssignFileName for a name that a library file gave in place of the paths: until they change, the value
  /// is that file of the texture library, wherever the library is installed.
  void ReadFileName(std::string_view name);

  /// What GetFileName answers, valid until the paths change.
  std::optional<std::string_view> FileName() const;

  /// The name that can be stored in place of the paths: that which ReadFileName was given, while the paths
  /// are those it made; else FileName, if every path lies directly in the folder of a texture set.
  std::optional<std::string_view> StorableFileName() const;

 private:
  /// The list is also written directly, so a verdict names the paths that it is about.
  struct Verdict {
    std::vector<rux::string> paths;
    bool resolves;
  };

  std::span<const rux::string> paths() const { return Elements<rux::string>(); }
  void Remember(bool resolves) const;

  mutable std::optional<Verdict> verdict_;
  std::optional<rux::string> library_file_name_;
};

}  // namespace quorvane::platform::assets
