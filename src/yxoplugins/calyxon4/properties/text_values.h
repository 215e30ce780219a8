/*
 * Implements values that hold one text or a list of texts, with `Shape` passed on to the base
 * template, and adds file origins for texts that name files. Reads go through GetAt, which gives
 * null where there is no text at the index. Writes pass through Set, which FileReferenceTemplate
 * overrides to drop the note of a file origin first.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "calyxon4/properties/texts_from_file.h"
#include "calyxon4/properties/value_template.h"
#include "calyxon4/services/string_conversions.h"

namespace quorvane::platform::assets {

template <ValueClass Class, class I, class Shape>
class StringValueTemplate : public IndexedValueTemplate<Class, I, Shape> {
 public:
  void Get(IString& text, std::uint64_t index) const final { AssignIfFound(this->GetAt(index), text); }

  bool Set(const IString& text, std::uint64_t index) override {
    return this->SetAt(IStringToRux(text), index);
  }

  void GetLocalized(IString& text, const IString& locale, std::uint64_t index) const final {
    // Without the Local flag the stored text is itself the answer and `locale` is ignored; with
    // it, the stored text is the key to look up.
    if (!this->Has(PropertyFlags::Local)) return Get(text, index);
    if (const rux::string* key = this->GetAt(index)) this->GetLocalizedText(text, locale, *key);
  }
};

/// The texture set of a path that starts with "1/" to "4/"; else IUriValue::kNoPathKind.
constexpr std::uint32_t UriPathKind(std::string_view path) {
  // The length is checked before the characters are read. "3/oak.png" gives 2, while "5/oak.png"
  // and "3" give kNoPathKind.
  const bool numbered = path.size() >= 2 && path[1] == '/' && path[0] >= '1' && path[0] <= '4';
  return numbered ? static_cast<std::uint32_t>(path[0] - '1') : IProperty::IUriValue::kNoPathKind;
}

/// Texts that name files, which tell those that a library file gave from those that the host set.
template <ValueClass Class, class I, class Shape>
class FileReferenceTemplate : public StringValueTemplate<Class, I, Shape> {
 public:
  bool Set(const IString& text, std::uint64_t index) override {
    // Only the note at this index goes; those of the other texts in a list remain.
    origin_.Forget(index);
    return StringValueTemplate<Class, I, Shape>::Set(text, index);
  }

  TextsFromFile& texts_from_file() { return origin_; }
  const TextsFromFile& texts_from_file() const { return origin_; }

 private:
  TextsFromFile origin_;
};

template <ValueClass Class, class Shape>
class UriBaseValue final : public FileReferenceTemplate<Class, IProperty::IUriValue, Shape> {
 public:
  bool GetPathKind(std::uint32_t& kind, std::uint64_t index) const override {
    const rux::string* path = this->GetAt(index);
    // Here `kind` keeps its old value, whereas a path without a number sets it to kNoPathKind.
    if (!path) return false;
    kind = UriPathKind(*path);
    return kind != IProperty::IUriValue::kNoPathKind;
  }
};

}  // namespace quorvane::platform::assets
