#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace test {

/// What happens to the call whose turn it is. A write that fails or is killed stores half of its bytes first,
/// and a reservation of disk space claims half of the growth.
enum class Fault {
  kNone,
  kCallFails,           ///< A system call fails with EIO.
  kAllCallsFail,        ///< So does every later one.
  kNoBytesMove,         ///< A read or write answers 0, as for a file that somebody has cut short.
  kProcessIsKilled,     ///< By SIGKILL, in a system call.
  kAllCallsStutter,     ///< From then on, each call is interrupted if it can be, and then moves only a few
                        ///< bytes.
  kAllocationFails,     ///< operator new throws.
  kAllAllocationsFail,  ///< So does every later one.
  kActionRuns           ///< The call goes through, and then the test's action runs.
};

/// While it lives, counts the calls that `fault` applies to from 0, only those named `call` if that is not
/// empty, and disturbs the one numbered `turn`.
///
/// This program defines operator new and the system calls that the library imports, so the dynamic linker
/// binds the library to those. They pass every other call on. One injector at a time, and one thread.
class FaultInjector {
 public:
  explicit FaultInjector(Fault fault, std::size_t turn = 0, std::string_view call = {});

  /// Runs `action` right after the system call numbered `turn`, as if another process did something then. The
  /// call's result and errno stay as they were, and the calls of `action` itself are passed on undisturbed.
  FaultInjector(std::function<void()> action, std::size_t turn);

  FaultInjector(const FaultInjector&) = delete;
  FaultInjector& operator=(const FaultInjector&) = delete;
  ~FaultInjector();

  /// The name of the call whose turn it was; empty if there were not that many.
  std::string_view victim() const { return victim_; }

  /// The names of the system calls that were passed on, in their order. Only kept for kAllCallsStutter.
  const std::vector<std::string_view>& completed_calls() const { return completed_calls_; }

 private:
  friend class Interceptor;

  const Fault fault_;
  const std::size_t turn_;
  const std::string_view call_;
  const std::function<void()> action_;
  std::size_t count_ = 0;
  bool just_interrupted_ = false;
  std::string_view victim_;
  std::vector<std::string_view> completed_calls_;
};

/// While it lives, every call named `call` fails with `error`, as where the system or the file system lacks
/// it. Several may live at once, for different calls.
class RefusedCall {
 public:
  RefusedCall(std::string_view call, int error);
  RefusedCall(const RefusedCall&) = delete;
  RefusedCall& operator=(const RefusedCall&) = delete;
  ~RefusedCall();

  /// The error of the call named `call`, of this or an older RefusedCall; 0 if none refuses it.
  static int ErrorOf(std::string_view call);

 private:
  const std::string_view call_;
  const int error_;
  const RefusedCall* const older_;
};

/// While it lives, fstatfs() tells that the disk has `free_blocks` free, of which a user whom the file system
/// does not favour may take `available_blocks`. What the disk really holds stays as it is.
class ReportedRoom {
 public:
  ReportedRoom(std::uint64_t free_blocks, std::uint64_t available_blocks);
  ReportedRoom(const ReportedRoom&) = delete;
  ReportedRoom& operator=(const ReportedRoom&) = delete;
  ~ReportedRoom();

  std::uint64_t free_blocks() const { return free_blocks_; }
  std::uint64_t available_blocks() const { return available_blocks_; }

 private:
  const std::uint64_t free_blocks_;
  const std::uint64_t available_blocks_;
};

/// While it lives, `change` runs once, ahead of the first stat() of `path`: as another program that races the
/// library would act between a look at a file and its use. Its own calls are not disturbed.
class ChangeBeforeStat {
 public:
  ChangeBeforeStat(std::string path, std::function<void()> change);
  ChangeBeforeStat(const ChangeBeforeStat&) = delete;
  ChangeBeforeStat& operator=(const ChangeBeforeStat&) = delete;
  ~ChangeBeforeStat();

  bool happened() const { return happened_; }

 private:
  friend class Interceptor;

  const std::string path_;
  const std::function<void()> change_;
  bool happened_ = false;
};

}  // namespace test
