#include "calyxon4/services/number_text.h"

#include <cmath>
#include <locale>
#include <optional>
#include <sstream>
#include <string>

#include "calyxon4/services/text.h"

namespace quorvane::platform::assets {
namespace {

/// The number, if `text` is nothing else. A stream reads the same from such a text, but is costly to set up.
template <class Number>
std::optional<Number> ReadPlainNumber(std::string_view text) {
  const char* const end = text.data() + text.size();
  Number number{};
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end || !std::isfinite(number)) return std::nullopt;
  return number;
}

}  // namespace

template <class Number>
Number StringToNumber(std::string_view text) {
  if (const auto plain = ReadPlainNumber<Number>(TrimWhiteSpace(text))) return *plain;

  std::istringstream stream{std::string(text)};
  stream.imbue(std::locale::classic());
  Number number{};
  stream >> number;
  return number;
}

template int StringToNumber<int>(std::string_view text);
template unsigned StringToNumber<unsigned>(std::string_view text);
template double StringToNumber<double>(std::string_view text);

}  // namespace quorvane::platform::assets
