#pragma once

#include <concepts>
#include <string_view>

#include "calyxon4/services/number_text.h"
#include "rux/common/string_builder.h"

namespace quorvane::platform::assets {

/// An integer that cannot be mistaken for a character or a bool.
template <class T>
concept ReportableInteger = std::integral<T> && sizeof(T) > 1;

/// Collects the sentence that tells the host's ReportSink why an operation was refused.
class CalyxonReportBase {
 public:
  /// Delivers the message, if a sink is installed. What the sink throws passes to the caller.
  virtual void Report() const = 0;

  CalyxonReportBase& operator<<(std::string_view text);

  template <ReportableInteger Number>
  CalyxonReportBase& operator<<(Number number) {
    return *this << NumberToString(number);
  }

 protected:
  ~CalyxonReportBase() = default;

  std::string_view message() const;

 private:
  rux::string_builder message_;
};

class CalyxonWarn final : public CalyxonReportBase {
 public:
  void Report() const override;
};

class CalyxonError final : public CalyxonReportBase {
 public:
  void Report() const override;
};

/// Reports the texts and integers in `pieces` as one warning.
template <class... Pieces>
void ReportWarning(const Pieces&... pieces) {
  (CalyxonWarn() << ... << pieces).Report();
}

/// Reports the texts and integers in `pieces` as one error.
template <class... Pieces>
void ReportError(const Pieces&... pieces) {
  (CalyxonError() << ... << pieces).Report();
}

/// What a refused operation answers: it becomes false or a null pointer.
struct Refusal {
  template <std::same_as<bool> Bool>
  constexpr operator Bool() const {
    return false;
  }

  template <class T>
  constexpr operator T*() const {
    return nullptr;
  }
};

/// Reports an error and answers the refusal: `if (read_only) return Refuse("The library is read-only");`
template <class... Pieces>
[[nodiscard]] Refusal Refuse(const Pieces&... pieces) {
  ReportError(pieces...);
  return {};
}

/// As Refuse, but reports a warning.
template <class... Pieces>
[[nodiscard]] Refusal RefuseWithWarning(const Pieces&... pieces) {
  ReportWarning(pieces...);
  return {};
}

}  // namespace quorvane::platform::assets
