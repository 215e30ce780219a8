#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Paths go to the system as their bytes. One that holds a zero byte names nothing.
namespace quorvane::platform::os {

enum class EntryKind { kFile, kFolder, kLink, kOther };

/// Who may use a new file or folder.
enum class Audience {
  kEveryone,  ///< As far as the process's umask allows.
  kOwner,
};

/// Tells a file from every other, and from itself before it was last written.
struct FileVersion {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_seconds = 0;
  std::int64_t modified_nanoseconds = 0;

  bool operator==(const FileVersion&) const = default;
};

struct EntryStatus {
  EntryKind kind;
  std::uint64_t size;
  std::uint64_t allocated;  ///< Bytes of disk held for its content and the system's records of it.
  bool read_only;  ///< The owner's write bit is clear. This also binds root, whom the system lets write.
  FileVersion version;
};

/// What is at `path`, following links. Nothing if there is no entry or the system cannot say.
std::optional<EntryStatus> Status(std::string_view path);

/// As Status(), but throws std::system_error, naming the path, if a failing disk or a lack of memory keeps
/// the system from saying. For callers that would lose something by taking that for a missing entry.
std::optional<EntryStatus> CheckedStatus(std::string_view path);

/// The version of what CheckedStatus() finds; nothing if there is no entry.
std::optional<FileVersion> CheckedVersion(std::string_view path);

/// As Status(), but of a link itself when `path` names one.
std::optional<EntryStatus> LinkStatus(std::string_view path);

/// Whether `path` is a folder, and no link to one, that belongs to this user and takes new entries.
bool IsOwnWritableFolder(std::string_view path);

/// Whether the system, on its way to `path`, meets the entry at `place` itself: the folder there, or the link
/// there before it follows it. `place` is taken as it stands, so no link should stand above its last name.
/// False where nothing is at `place`; nothing if the system cannot say, or the links on the way form a loop.
std::optional<bool> PassesThrough(std::string_view path, std::string_view place);

/// `path` with its last component replaced by its target for as long as that is a link. The result need not
/// exist. Nothing if the links form a loop or cannot be read.
std::optional<std::string> ResolveLinks(std::string_view path);

/// The absolute path of what `path` names as the system finds it: every link on the way followed, each ".."
/// taken from where the link before it leads, and no "." or separator too many. Nothing if nothing is there,
/// if the links form a loop, or if a folder on the way cannot be searched. Throws std::system_error, naming
/// the path, if a failing disk or a lack of memory keeps the system from saying.
std::optional<std::string> RealPath(std::string_view path);

/// The names of the entries in `folder` that start with `prefix`, all read at once, since the folder changes
/// meanwhile. The empty folder is the current one. None if the folder cannot be read. Throws std::bad_alloc.
std::vector<std::string> NamesStartingWith(std::string_view folder, std::string_view prefix);

/// Makes one folder. False if anything is at `path` already, or the system refuses.
bool CreateFolder(std::string_view path, Audience audience = Audience::kEveryone);

/// Removes a file, an empty folder, or a link (never its target).
bool RemoveEntry(std::string_view path);

}  // namespace quorvane::platform::os
