#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>

namespace test {

/// Runs `work` in a forked copy of this process. Expectations inside it are lost, so it answers its verdict.
class ChildProcess {
 public:
  explicit ChildProcess(const std::function<bool()>& work);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  /// Waits for the child, unless Succeeded() did.
  ~ChildProcess();

  /// Waits for the child. False if `work` answered false or threw, or the child was killed.
  bool Succeeded();

  /// Waits for the child. Whether SIGKILL ended it.
  bool WasKilled();

 private:
  pid_t id_;
  int status_ = -1;
};

/// The user, and the group, that GiveUpRoot() makes of root.
inline constexpr uid_t kUnprivilegedUser = 65534;

/// For a child: root becomes a user to whom permissions apply. Anyone else stays who they are.
void GiveUpRoot();

/// For a child: writing beyond `bytes` of any file fails from now on, as on a full disk. Only the soft limit
/// is lowered, and SIGXFSZ keeps its disposition, so that a write that the system refuses ends the child as
/// it would a host that has not said otherwise.
void LimitFileSize(std::uint64_t bytes);

/// For a child: undoes LimitFileSize().
void LiftFileSizeLimit();

/// For a child: SIGKILL ends it when it next makes the system call `number` (a SYS_ constant).
void KillAtSystemCall(long number);

}  // namespace test
