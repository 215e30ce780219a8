#include "platform/os/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstdio>

#include "platform/os/randomness.h"
#include "platform/os/system_call.h"
#include "platform/os/use_mark.h"

namespace quorvane::platform::os {
namespace {

constexpr auto kSameUser = static_cast<uid_t>(-1);
constexpr auto kSameGroup = static_cast<gid_t>(-1);
constexpr std::string_view kSavePrefix = ".calyxon-save-";

// Every repeat means that a save in another process removed the new file before it was marked.
constexpr int kMostAttempts = 100;

struct Replacement {
  std::optional<File> file;
  bool refused_by_folder = false;
};

/// Removes a file unless told to keep it.
class PendingFile {
 public:
  explicit PendingFile(const std::string& path) : path_(path) {}
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  /// Leaves errno as it was, so that a failure's reason outlives the clean-up.
  ~PendingFile() {
    if (kept_) return;
    const int reason = errno;
    ::unlink(path_.c_str());
    errno = reason;
  }

  void Keep() { kept_ = true; }

 private:
  const std::string& path_;
  bool kept_ = false;
};

// Not made from the target's own name, which may be as long as a name can be.
std::string FreshPathBeside(const std::string& target) {
  std::array<std::uint8_t, sizeof(std::uint64_t)> random;
  FillRandom(random);
  return FolderPrefix(target) + std::string(kSavePrefix) +
         std::to_string(std::bit_cast<std::uint64_t>(random));
}

/// The new file of a save, marked as in use until it is renamed over the target or removed.
struct SaveFile {
  std::string path;
  File file;
  UseMark mark;
};

std::optional<SaveFile> CreateSaveFile(const std::string& target, Audience audience) {
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    std::string path = FreshPathBeside(target);
    std::optional<File> file = File::Create(path, audience);
    if (!file) return std::nullopt;
    // Taking the mark can throw too.
    PendingFile pending(path);
    if (std::optional<UseMark> mark = UseMark::Take(path)) {
      pending.Keep();
      return SaveFile{std::move(path), std::move(*file), std::move(*mark)};
    }
  }
  errno = EAGAIN;
  return std::nullopt;
}

/// Removes each name of a new file that names the file at `target` too, other than `target` itself. A save
/// that dies between giving its new file the target's name and taking its own away leaves one, which counts
/// as in use for as long as the caller holds the target's lock. A live save between those steps takes its
/// name away next, so removing it there is harmless too: the file keeps the target's name, and if the target
/// is replaced meanwhile, the name is left to an old file that no save keeps.
void RemoveSecondNames(const std::string& target) {
  struct stat file;
  if (::lstat(target.c_str(), &file) != 0) return;
  const std::string folder = FolderPrefix(target);
  for (const std::string& name : NamesStartingWith(folder, kSavePrefix)) {
    const std::string path = folder + name;
    // A library may have a name like that of a new file, and other names too.
    if (path == target) continue;
    struct stat named;
    // A new file that is still being written has one name.
    if (::lstat(path.c_str(), &named) == 0 && named.st_nlink > 1 && named.st_dev == file.st_dev &&
        named.st_ino == file.st_ino) {
      ::unlink(path.c_str());
    }
  }
}

// What saves that died left behind. Removing it first also makes room on a full disk.
void RemoveDeadSaves(const std::string& target) {
  RemoveUnused(FolderPrefix(target), kSavePrefix, [](const std::string& path) { ::unlink(path.c_str()); });
  RemoveSecondNames(target);
}

// The folder is not writable, or is sticky and the file another user's, or the file is mounted by itself.
bool IsRefusalByFolder(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == EBUSY;
}

// Only root may give a file away, and some file systems have neither owners nor modes.
bool IsDoneOrImpossible(int result) {
  return result == 0 || errno == EPERM || errno == EINVAL || errno == ENOTSUP;
}

bool CopyOwnerAndMode(const File& from, const File& to) {
  struct stat record;
  const int target = to.descriptor().get();
  // The mode comes last because a change of owner clears some of its bits.
  return ::fstat(from.descriptor().get(), &record) == 0 &&
         IsDoneOrImpossible(::fchown(target, kSameUser, record.st_gid)) &&
         IsDoneOrImpossible(::fchown(target, record.st_uid, kSameGroup)) &&
         IsDoneOrImpossible(::fchmod(target, record.st_mode & ALLPERMS));
}

// A failure is not reported: the rename cannot be undone, and a crash still leaves a whole file.
void SyncFolder(const std::string& path) {
  const Descriptor folder(
      Uninterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
  if (folder) Uninterrupted([&] { return ::fsync(folder.get()); });
}

/// Whether nothing is at `path`. False with EEXIST where something is, or with the reason why the system
/// cannot say.
bool IsMissing(const std::string& path) {
  if (!LinkStatus(path)) return errno == ENOENT;
  errno = EEXIST;
  return false;
}

// The file system has no hard links.
bool IsWithoutLinks(int error) { return error == EPERM || error == EOPNOTSUPP; }

/// Gives the file at `from` the name `to` where nothing has that name yet, and fails with EEXIST where
/// something has.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // The file system, or the system, cannot refuse in a rename.
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.c_str(), to.c_str()) == 0) {
    // A name left behind is removed with the saves that died.
    ::unlink(from.c_str());
    return true;
  }
  if (!IsWithoutLinks(errno) || !IsMissing(to)) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

Replacement ReplaceByRenaming(const std::string& target, const std::optional<File>& old_file,
                              const FileContent& content) {
  const std::string folder = FolderPrefix(target);
  RemoveDeadSaves(target);
  std::optional<SaveFile> save = CreateSaveFile(target, old_file ? Audience::kOwner : Audience::kEveryone);
  if (!save) return {std::nullopt, IsRefusalByFolder(errno)};

  PendingFile pending(save->path);
  File& file = save->file;
  if (!content.write(file) || (old_file && !CopyOwnerAndMode(*old_file, file)) || !file.Sync()) return {};
  // Where there was no file, one that has appeared since is another's.
  const bool renamed = old_file ? std::rename(save->path.c_str(), target.c_str()) == 0
                                : RenameWithoutReplacing(save->path, target);
  if (!renamed) return {std::nullopt, IsRefusalByFolder(errno)};
  pending.Keep();
  SyncFolder(folder + ".");
  return {std::move(file)};
}

bool Overwrite(File& file, const FileContent& content) {
  return file.Reserve(content.size) && content.write(file) && file.Truncate(content.size) && file.Sync();
}

/// Whether the open file is the one that may be replaced. False, with errno, if that cannot be found out.
bool IsPredecessor(const File& file, const std::optional<FileVersion>& predecessor) {
  const std::optional<EntryStatus> status = file.Status();
  if (!status) return false;
  if (predecessor == status->version) return true;
  errno = EEXIST;
  return false;
}

}  // namespace

std::optional<File> ReplaceFile(std::string_view path, const FileContent& content,
                                const std::optional<FileVersion>& predecessor) {
  const std::optional<std::string> target = ResolveLinks(path);
  if (!target) return std::nullopt;

  // rename() asks only the folder, so opening the file is what tests the right to change it.
  std::optional<File> old_file = File::Open(*target, Access::kReadWrite);
  // Only a file that opening found missing may be made; one that has appeared since is another's.
  if (!old_file && (errno != ENOENT || !IsMissing(*target))) return std::nullopt;
  if (old_file && !IsPredecessor(*old_file, predecessor)) return std::nullopt;

  Replacement replacement = ReplaceByRenaming(*target, old_file, content);
  if (replacement.refused_by_folder && old_file && Overwrite(*old_file, content)) return old_file;
  return std::move(replacement.file);
}

}  // namespace quorvane::platform::os
