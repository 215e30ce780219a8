#pragma once

#include <cstdint>

#include "quorvane/platform/core/export.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::assets {

class IAssetLibrary;

/// Another library that a package of the legacy layout refers to.
struct LegacyXrefTarget {
  /// Where the library lay when the package was written, exactly as stored; it may be a Windows path.
  core::string::UTF8String path;
  /// The library's identifier.
  core::string::WideString name;
  /// The library's version, or 0 if the package gives none.
  std::uint32_t version = 0;
};

/// Implemented by a host that can find the libraries which the instances of a legacy package were made from.
class CALYXON_API ILegacyXrefResolver {
 public:
  /// Asked for each instance whose library is not open. Answers the library, which the host closes later, or
  /// null if it is not available; the instance is then left out. `target` is valid during the call only.
  virtual IAssetLibrary* Resolve(const LegacyXrefTarget* target) = 0;

 protected:
  ~ILegacyXrefResolver() = default;
};

}  // namespace quorvane::platform::assets
