#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "quorvane/platform/core/export.h"

namespace quorvane::platform::core::string {

/// A text in any encoding. The library takes texts as `const IString&` and answers them through `IString&`.
/// A text never holds a zero character: whatever it is made from is cut at the first one.
class CALYXON_API IString {
 public:
  virtual ~IString() = default;

  /// Replaces the text with that of `other`, whatever its encoding. `other` may be this string.
  virtual void set(const IString& other) = 0;

  /// Whether the text has no characters.
  virtual bool isEmpty() const = 0;

  /// The text as UTF-8. A string in another encoding converts itself into `scratch` and answers a view of
  /// that; the view is valid while neither this string nor `scratch` changes.
  virtual std::string_view viewUTF8(std::string& scratch) const = 0;

  /// A copy of the text as UTF-8.
  std::string toUTF8() const;

 protected:
  IString() = default;
  IString(const IString&) = default;
  IString& operator=(const IString&) = default;
};

/// A text held as UTF-8. The bytes are kept as given, well-formed or not, and positions count bytes.
class CALYXON_API UTF8String final : public IString {
 public:
  /// "Not found" as a position, and "up to the end" as a count.
  static constexpr std::size_t npos = std::string_view::npos;

  /// The empty text.
  UTF8String() = default;

  /// A copy of the zero-terminated `text`; null gives the empty text.
  UTF8String(const char* text);

  /// A copy of `text`.
  explicit UTF8String(std::string_view text);

  /// The UTF-8 form of `other`.
  explicit UTF8String(const IString& other);

  void set(const IString& other) override;
  bool isEmpty() const override { return text_.empty(); }
  std::string_view viewUTF8(std::string& /*scratch*/) const override { return text_; }

  /// The zero-terminated text, never null. Valid until this string changes or goes.
  const char* string() const { return text_.c_str(); }

  /// The text without its terminator. Valid until this string changes or goes.
  std::string_view view() const { return text_; }

  /// The number of bytes.
  std::size_t length() const { return text_.size(); }

  /// The position of the first `pattern` that starts at or after `from`, or `npos`.
  std::size_t find(std::string_view pattern, std::size_t from = 0) const { return text_.find(pattern, from); }

  /// The position of the last `pattern` that starts at or before `from`, or `npos`.
  std::size_t rfind(std::string_view pattern, std::size_t from = npos) const {
    return text_.rfind(pattern, from);
  }

  /// At most `count` bytes from `position` on; empty when `position` lies beyond the end.
  UTF8String substr(std::size_t position, std::size_t count = npos) const;

  /// Whether both texts have the same bytes. A null `other` is the empty text.
  bool operator==(const UTF8String& other) const { return text_ == other.text_; }
  bool operator==(const char* other) const { return text_ == (other ? other : ""); }

  /// The order in which a library keeps names: by bytes taken as signed, so non-ASCII sorts before ASCII.
  bool operator<(const UTF8String& other) const;

 private:
  std::string text_;
};

/// A text held as UTF-16. Bytes that are not UTF-8 become U+FFFD on the way in.
class CALYXON_API WideString final : public IString {
 public:
  /// The empty text.
  WideString() = default;

  /// A copy of the zero-terminated `text`; null gives the empty text.
  explicit WideString(const char16_t* text);

  /// A copy of `text`.
  explicit WideString(std::u16string_view text);

  /// The UTF-16 form of `other`.
  explicit WideString(const IString& other);

  void set(const IString& other) override;
  bool isEmpty() const override { return text_.empty(); }
  std::string_view viewUTF8(std::string& scratch) const override;

  /// The zero-terminated text, never null. Valid until this string changes or goes.
  const char16_t* string() const { return text_.c_str(); }
  operator const char16_t*() const { return string(); }

  /// The text without its terminator. Valid until this string changes or goes.
  std::u16string_view view() const { return text_; }

  /// Whether both texts have the same units. A null `other` is the empty text.
  bool operator==(const WideString& other) const { return text_ == other.text_; }
  bool operator==(const char16_t* other) const { return text_ == (other ? other : u""); }

 private:
  std::u16string text_;
};

}  // namespace quorvane::platform::core::string
