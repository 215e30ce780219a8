#include "host/fault_injector.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/vfs.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

namespace test {
namespace {

constexpr std::size_t kBytesPerStutter = 7;

FaultInjector* injector = nullptr;
const RefusedCall* refused_calls = nullptr;
const ReportedRoom* reported_room = nullptr;
ChangeBeforeStat* change_before_stat = nullptr;

enum class CallKind { kPlain, kInterruptible, kTransfer, kAllocation };

bool AppliesTo(Fault fault, CallKind kind) {
  switch (fault) {
    case Fault::kNone: return false;
    case Fault::kNoBytesMove: return kind == CallKind::kTransfer;
    case Fault::kAllocationFails:
    case Fault::kAllAllocationsFail: return kind == CallKind::kAllocation;
    default: return kind != CallKind::kAllocation;
  }
}

bool Lasts(Fault fault) {
  return fault == Fault::kAllCallsFail || fault == Fault::kAllCallsStutter ||
         fault == Fault::kAllAllocationsFail;
}

template <class Result, class... Arguments>
Result CallSystem(const char* name, Arguments... arguments) {
  return reinterpret_cast<Result (*)(Arguments...)>(dlsym(RTLD_NEXT, name))(arguments...);
}

}  // namespace

FaultInjector::FaultInjector(Fault fault, std::size_t turn, std::string_view call)
    : fault_(fault), turn_(turn), call_(call) {
  injector = this;
}

FaultInjector::FaultInjector(std::function<void()> action, std::size_t turn)
    : fault_(Fault::kActionRuns), turn_(turn), action_(std::move(action)) {
  injector = this;
}

FaultInjector::~FaultInjector() { injector = nullptr; }

RefusedCall::RefusedCall(std::string_view call, int error)
    : call_(call), error_(error), older_(refused_calls) {
  refused_calls = this;
}

RefusedCall::~RefusedCall() { refused_calls = older_; }

int RefusedCall::ErrorOf(std::string_view call) {
  for (const RefusedCall* refused = refused_calls; refused; refused = refused->older_) {
    if (refused->call_ == call) return refused->error_;
  }
  return 0;
}

ReportedRoom::ReportedRoom(std::uint64_t free_blocks, std::uint64_t available_blocks)
    : free_blocks_(free_blocks), available_blocks_(available_blocks) {
  reported_room = this;
}

ReportedRoom::~ReportedRoom() { reported_room = nullptr; }

ChangeBeforeStat::ChangeBeforeStat(std::string path, std::function<void()> change)
    : path_(std::move(path)), change_(std::move(change)) {
  change_before_stat = this;
}

ChangeBeforeStat::~ChangeBeforeStat() { change_before_stat = nullptr; }

/// One call on its way to the system.
class Interceptor {
 public:
  Interceptor(const char* name, CallKind kind) : name_(name), kind_(kind), fault_(Draw()) {}
  Interceptor(const Interceptor&) = delete;
  Interceptor& operator=(const Interceptor&) = delete;

  /// Once the call is done.
  ~Interceptor() {
    if (fault_ == Fault::kActionRuns) RunAction();
  }

  Fault fault() const { return fault_; }

  /// Runs the change that waits for a stat() of `path`, if one does.
  static void ChangeBeforeStatOf(const char* path) {
    ChangeBeforeStat* const change = change_before_stat;
    if (!change || change->happened_ || change->path_ != path) return;
    change->happened_ = true;
    change->change_();
  }

  /// Whether a call that moves bytes or claims space does half of that before it is disturbed.
  bool StrikesPartWay() const {
    return fault_ == Fault::kCallFails || fault_ == Fault::kAllCallsFail || fault_ == Fault::kProcessIsKilled;
  }

  /// True, with errno set, if the call must fail.
  bool Fails() const {
    if (fault_ == Fault::kProcessIsKilled) std::raise(SIGKILL);
    if (const int error = RefusedCall::ErrorOf(name_)) {
      errno = error;
      return true;
    }
    if (fault_ == Fault::kAllCallsStutter) return IsInterrupted();
    if (fault_ != Fault::kCallFails && fault_ != Fault::kAllCallsFail) return false;
    errno = EIO;
    return true;
  }

  template <class... Arguments>
  int Forward(Arguments... arguments) const {
    return Fails() ? -1 : CallSystem<int>(name_, arguments...);
  }

  /// Forwards a call that moves `size` bytes.
  ssize_t Transfer(int file, const void* bytes, std::size_t size, off_t offset) const {
    if (fault_ == Fault::kNoBytesMove) return 0;
    if (fault_ == Fault::kAllCallsStutter) {
      size = std::min(size, kBytesPerStutter);
    } else if (StrikesPartWay()) {
      CallSystem<ssize_t>(name_, file, bytes, size / 2, offset);
    }
    return Fails() ? -1 : CallSystem<ssize_t>(name_, file, bytes, size, offset);
  }

 private:
  Fault Draw() const {
    if (!injector || !AppliesTo(injector->fault_, kind_)) return Fault::kNone;
    if (!injector->call_.empty() && injector->call_ != name_) return Fault::kNone;
    const std::size_t number = injector->count_++;
    if (number == injector->turn_) injector->victim_ = name_;
    const bool strikes = number == injector->turn_ || (number > injector->turn_ && Lasts(injector->fault_));
    return strikes ? injector->fault_ : Fault::kNone;
  }

  bool IsInterrupted() const {
    injector->just_interrupted_ = kind_ != CallKind::kPlain && !injector->just_interrupted_;
    if (injector->just_interrupted_) {
      errno = EINTR;
    } else {
      injector->completed_calls_.push_back(name_);
    }
    return injector->just_interrupted_;
  }

  // The action's own calls are nobody's turn, and nothing refuses them.
  static void RunAction() {
    const int error = errno;
    FaultInjector* const running = std::exchange(injector, nullptr);
    const RefusedCall* const refused = std::exchange(refused_calls, nullptr);
    running->action_();
    refused_calls = refused;
    injector = running;
    errno = error;
  }

  const char* name_;
  CallKind kind_;
  Fault fault_;
};

// The system's headers declare these names in ways that vary, so the definitions only borrow their symbols.
#define INTERCEPT(Result, name, parameters)                                       \
  [[gnu::visibility("default")]] Result intercepted_##name parameters asm(#name); \
  Result intercepted_##name parameters

#define FORWARD(name, kind, parameters, ...) \
  INTERCEPT(int, name, parameters) { return Interceptor(#name, CallKind::kind).Forward(__VA_ARGS__); }

FORWARD(faccessat, kPlain, (int folder, const char* path, int mode, int flags), folder, path, mode, flags)
FORWARD(fchmod, kPlain, (int file, mode_t mode), file, mode)
FORWARD(fchown, kPlain, (int file, uid_t user, gid_t group), file, user, group)
FORWARD(flock, kInterruptible, (int file, int operation), file, operation)
FORWARD(fstat, kPlain, (int file, void* record), file, record)
FORWARD(fstatat, kPlain, (int folder, const char* path, void* record, int flags), folder, path, record, flags)
FORWARD(ftruncate, kInterruptible, (int file, off_t size), file, size)
FORWARD(futimens, kPlain, (int file, const void* times), file, times)
FORWARD(link, kPlain, (const char* from, const char* to), from, to)
FORWARD(lstat, kPlain, (const char* path, void* record), path, record)
FORWARD(mkdir, kPlain, (const char* path, mode_t mode), path, mode)
FORWARD(munmap, kPlain, (void* address, std::size_t size), address, size)
FORWARD(open, kInterruptible, (const char* path, int flags, mode_t mode), path, flags, mode)
FORWARD(openat, kInterruptible, (int folder, const char* path, int flags, mode_t mode), folder, path, flags,
        mode)
FORWARD(remove, kPlain, (const char* path), path)
FORWARD(rename, kPlain, (const char* from, const char* to), from, to)
FORWARD(renameat2, kPlain, (int from_folder, const char* from, int to_folder, const char* to, unsigned flags),
        from_folder, from, to_folder, to, flags)
INTERCEPT(int, stat, (const char* path, void* record)) {
  Interceptor::ChangeBeforeStatOf(path);
  return Interceptor("stat", CallKind::kPlain).Forward(path, record);
}
FORWARD(unlink, kPlain, (const char* path), path)

INTERCEPT(ssize_t, pread, (int file, void* bytes, std::size_t size, off_t offset)) {
  return Interceptor("pread", CallKind::kTransfer).Transfer(file, bytes, size, offset);
}

INTERCEPT(ssize_t, pwrite, (int file, const void* bytes, std::size_t size, off_t offset)) {
  return Interceptor("pwrite", CallKind::kTransfer).Transfer(file, bytes, size, offset);
}

INTERCEPT(ssize_t, readlink, (const char* path, char* target, std::size_t size)) {
  const Interceptor call("readlink", CallKind::kPlain);
  if (call.Fails()) return -1;
  return CallSystem<ssize_t>("readlink", path, target, size);
}

INTERCEPT(ssize_t, getrandom, (void* bytes, std::size_t size, unsigned flags)) {
  const Interceptor call("getrandom", CallKind::kInterruptible);
  if (call.Fails()) return -1;
  return CallSystem<ssize_t>("getrandom", bytes, size, flags);
}

INTERCEPT(void*, mmap, (void* address, std::size_t size, int access, int flags, int file, off_t offset)) {
  const Interceptor call("mmap", CallKind::kPlain);
  if (call.Fails()) return MAP_FAILED;
  return CallSystem<void*>("mmap", address, size, access, flags, file, offset);
}

// A reservation that fails or is killed claims half of the growth first, as on a disk that fills up
// meanwhile.
INTERCEPT(int, posix_fallocate, (int file, off_t offset, off_t size)) {
  const Interceptor call("posix_fallocate", CallKind::kInterruptible);
  struct stat record;
  if (call.StrikesPartWay() && CallSystem<int>("fstat", file, &record) == 0 &&
      offset + size > record.st_size) {
    CallSystem<int>("posix_fallocate", file, record.st_size, (offset + size - record.st_size) / 2);
  }
  if (call.Fails()) return errno;
  return CallSystem<int>("posix_fallocate", file, offset, size);
}

INTERCEPT(int, fstatfs, (int file, struct statfs* disk)) {
  const Interceptor call("fstatfs", CallKind::kPlain);
  if (call.Fails()) return -1;
  const int result = CallSystem<int>("fstatfs", file, disk);
  if (result == 0 && reported_room) {
    disk->f_bfree = reported_room->free_blocks();
    disk->f_bavail = reported_room->available_blocks();
  }
  return result;
}

INTERCEPT(DIR*, opendir, (const char* path)) {
  const Interceptor call("opendir", CallKind::kPlain);
  if (call.Fails()) return nullptr;
  return CallSystem<DIR*>("opendir", path);
}

// A failed readdir() looks like the end of the folder, but for errno.
INTERCEPT(dirent*, readdir, (DIR * folder)) {
  const Interceptor call("readdir", CallKind::kPlain);
  if (call.Fails()) return nullptr;
  return CallSystem<dirent*>("readdir", folder);
}

// The listing is gone even if closing fails.
INTERCEPT(int, closedir, (DIR * folder)) {
  const int result = CallSystem<int>("closedir", folder);
  return Interceptor("closedir", CallKind::kPlain).Fails() ? -1 : result;
}

// The descriptor is gone even if closing fails.
INTERCEPT(int, close, (int file)) {
  const int result = CallSystem<int>("close", file);
  return Interceptor("close", CallKind::kPlain).Fails() ? -1 : result;
}

// No test cuts the power, and thousands of saves would spend their time waiting for the disk.
INTERCEPT(int, fsync, (int /*file*/)) {
  return Interceptor("fsync", CallKind::kInterruptible).Fails() ? -1 : 0;
}

}  // namespace test

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (test::Interceptor("operator new", test::CallKind::kAllocation).fault() != test::Fault::kNone) {
    return nullptr;
  }
  return std::malloc(size);
}

void* operator new(std::size_t size) {
  void* const memory = operator new(size, std::nothrow);
  if (!memory) throw std::bad_alloc();
  return memory;
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
