#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::platform::os {

/// The value `name` under `key`'s `subkey` in the machine's registry; nothing if it is absent or there is no
/// registry. The registry is the INI file named by CALYXON_REGISTRY, else /etc/quorvane/registry.ini:
///
///     ; a comment, also with '#'
///     [SOFTWARE\Quorvane\ZELKAssetLibrary\2014]
///     LibraryPaths = /opt/materials/2014/library.zip
///
/// In sections and names the case of ASCII letters does not matter, and '/' is as good as '\'. A value is the
/// rest of its line without the blanks around it; of several, the last holds.
std::optional<std::string> ReadRegistryValue(std::string_view key, std::string_view subkey,
                                             std::string_view name);

}  // namespace quorvane::platform::os
