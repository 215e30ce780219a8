#pragma once

#include <functional>
#include <string_view>

#include <boost/unordered_map.hpp>

#include "rux/common/iarchive.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// The messages of one library in one locale.
class ILocalizationImp {
 public:
  /// The text of `key`, or null. Valid until that key is stored again.
  const rux::string* FindMessage(std::string_view key) const;

  /// Sets the text of `key`. True if the key is new.
  bool StoreMessage(const rux::string& key, const rux::string& text);

  /// Adds the translations of an XLIFF document; a key keeps the text it got first. Throws xml_malformed_ex,
  /// keeping the messages before the fault.
  void ReadXliff(rux::archive::iarchive& document);

 private:
  // Not the string's own hash, which samples: keys of one pattern would share a handful of buckets.
  boost::unordered_map<rux::string, rux::string, rux::text_hash, std::equal_to<std::string_view>> messages_;
};

}  // namespace quorvane::platform::assets
