#include "platform/os/environment.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quorvane::platform::os {

std::optional<std::string> EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return value;
}

std::string TemporaryRoot() {
  for (const char* name : {"TMPDIR", "TMP"}) {
    if (const std::optional<std::string> root = EnvironmentVariable(name)) return *root;
  }
  return std::string(kDefaultTemporaryRoot);
}

std::string ApplicationDataFolder() {
  std::string cache = EnvironmentVariable("XDG_CACHE_HOME").value_or("");
  if (!cache.empty()) return cache;
  const std::string home = EnvironmentVariable("HOME").value_or("");
  return home.empty() ? "" : home + "/.cache";
}

std::string ExecutablePath() {
  std::error_code gives_empty_path;
  return std::filesystem::read_symlink("/proc/self/exe", gives_empty_path).string();
}

int ProcessId() { return ::getpid(); }

}  // namespace quorvane::platform::os
