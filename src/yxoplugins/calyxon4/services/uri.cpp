#include "calyxon4/services/uri.h"

#include <string>

#include "calyxon4/services/string_conversions.h"
#include "calyxon4/services/text.h"
#include "platform/core/string_algorithm.h"
#include "rux/common/string_algo/utf8.h"

namespace quorvane::platform::assets {

namespace StringAlgorithm = core::string::StringAlgorithm;

rux::string StripAssetUriPrefix(std::string_view text) {
  return HasAssetUriPrefix(text) ? Substring(text, kAssetUriPrefix.size()) : rux::string();
}

rux::string UriEncodePath(std::string_view path) {
  return Utf8StringToRux(StringAlgorithm::UriEncode(rux::Utf8ToWide(path)));
}

rux::string UriDecodePath(std::string_view text) {
  return IStringToRux(StringAlgorithm::UriDecode(text, /*plus_is_blank=*/false));
}

rux::string PercentEncodeUpper(std::string_view text) {
  std::string encoded(StringAlgorithm::PercentEncode(text.data(), text.size(), nullptr, 0), '\0');
  StringAlgorithm::PercentEncode(text.data(), text.size(), encoded.data(), encoded.size() + 1);
  return ToUpperAscii(encoded);
}

}  // namespace quorvane::platform::assets
