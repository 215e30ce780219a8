#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::platform::os {

inline constexpr std::string_view kDefaultTemporaryRoot = "/tmp";

/// Nothing if the variable is not set, which is not the same as set and empty.
std::optional<std::string> EnvironmentVariable(const char* name);

/// TMPDIR, else TMP, else kDefaultTemporaryRoot. A variable that is set but empty gives the empty path.
std::string TemporaryRoot();

/// XDG_CACHE_HOME, else HOME followed by "/.cache", else empty. An empty variable counts as not set.
std::string ApplicationDataFolder();

/// The absolute path of the running program; empty if the system does not tell.
std::string ExecutablePath();

/// The number of the running process, which a forked child does not share with its parent.
int ProcessId();

}  // namespace quorvane::platform::os
