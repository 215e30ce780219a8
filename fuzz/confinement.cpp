/*
 * Keeps file access inside one folder by defining open, mkdir, unlink, remove and rename anew.
 * Each checks its paths against the folder of the living Confinement and then calls the kernel's
 * variant with a directory argument, which is not replaced and so does not lead back here. Without
 * a Confinement everything passes.
 */
#include "confinement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace fuzz {
namespace {

// Points to the caller's string, which has to outlive the Confinement. Null means no limit.
const std::string* allowed_folder = nullptr;

bool IsAllowed(const char* path) {
  if (!allowed_folder) return true;
  const std::string_view given(path);
  const bool is_normal = given.find("..") == given.npos;
  const std::string normal = is_normal ? path : std::filesystem::path(path).lexically_normal().string();
  // The added slashes make whole names match: for the folder /tmp/a, the path /tmp/ab is refused,
  // while /tmp/a itself passes.
  return (normal + '/').starts_with(*allowed_folder + '/');
}

const char* Writable(const char* path) {
  if (IsAllowed(path)) return path;
  std::fprintf(stderr, "A write to %s, which is outside %s\n", path, allowed_folder->c_str());
  std::abort();
}

}  // namespace

Confinement::Confinement(const std::string& folder) { allowed_folder = &folder; }

Confinement::~Confinement() { allowed_folder = nullptr; }

// These take the place of the C library's functions, for the shared libraries too.
#pragma GCC visibility push(default)
extern "C" {

int open(const char* path, int flags, ...) {
  std::va_list arguments;
  va_start(arguments, flags);
  // A caller passes a mode only with O_CREAT, and reading an absent argument is undefined.
  const mode_t mode = (flags & O_CREAT) != 0 ? va_arg(arguments, mode_t) : 0;
  va_end(arguments);

  if ((flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0) return openat(AT_FDCWD, Writable(path), flags, mode);
  if (IsAllowed(path)) return openat(AT_FDCWD, path, flags);
  errno = EACCES;
  return -1;
}

int mkdir(const char* path, mode_t mode) noexcept { return mkdirat(AT_FDCWD, Writable(path), mode); }
int unlink(const char* path) noexcept { return unlinkat(AT_FDCWD, Writable(path), 0); }

int remove(const char* path) noexcept {
  // On Linux, unlink answers EISDIR for a folder. The path needs no second check, as unlink has
  // already made it.
  return unlink(path) == 0 ? 0 : errno == EISDIR ? unlinkat(AT_FDCWD, path, AT_REMOVEDIR) : -1;
}

int rename(const char* from, const char* to) noexcept {
  return renameat(AT_FDCWD, Writable(from), AT_FDCWD, Writable(to));
}

}  // extern "C"
#pragma GCC visibility pop

}  // namespace fuzz
