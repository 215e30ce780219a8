/*
 * Runs work in a forked child and reads its verdict from the wait status. The constructor forks,
 * and Succeeded() reaps the child for both WasKilled() and the destructor. The free functions
 * change the calling process for good or until lifted, so they belong inside the work.
 */
#include "helpers/child_process.h"

#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <system_error>
#include <utility>

namespace test {
namespace {

void Check(bool succeeded, const char* call) {
  if (!succeeded) throw std::system_error(errno, std::generic_category(), call);
}

}  // namespace

ChildProcess::ChildProcess(const std::function<bool()>& work) : id_(fork()) {
  Check(id_ >= 0, "fork");
  if (id_ > 0) return;
  try {
    // The child never returns from the constructor: _Exit() runs no destructors or exit handlers,
    // so objects copied from the parent are not torn down twice.
    std::_Exit(work() ? EXIT_SUCCESS : EXIT_FAILURE);
  } catch (...) {
    std::_Exit(EXIT_FAILURE);
  }
}

ChildProcess::~ChildProcess() { Succeeded(); }

bool ChildProcess::Succeeded() {
  // Zeroing the id makes the wait happen once; later calls answer from the kept status.
  if (id_ > 0) waitpid(std::exchange(id_, 0), &status_, 0);
  return status_ == 0;
}

bool ChildProcess::WasKilled() {
  return !Succeeded() && WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
}

void GiveUpRoot() {
  if (geteuid() == 0) {
    // Groups go first, since after setuid() the process may no longer change them.
    Check(setgroups(0, nullptr) == 0 && setgid(kUnprivilegedUser) == 0 && setuid(kUnprivilegedUser) == 0,
          "setuid");
  }
}

void LimitFileSize(std::uint64_t bytes) {
  rlimit limit;
  Check(getrlimit(RLIMIT_FSIZE, &limit) == 0, "getrlimit");
  limit.rlim_cur = bytes;
  Check(setrlimit(RLIMIT_FSIZE, &limit) == 0, "setrlimit");
}

void LiftFileSizeLimit() {
  rlimit limit;
  Check(getrlimit(RLIMIT_FSIZE, &limit) == 0, "getrlimit");
  // The hard limit was left alone, and even an unprivileged process may raise its soft limit up to
  // it.
  LimitFileSize(limit.rlim_max);
}

void KillAtSystemCall(long number) {
  // The filter makes the call raise SIGSYS instead, which a handler turns into the kill.
  std::signal(SIGSYS, [](int) { raise(SIGKILL); });
  // Loads the call's number; a match falls through to the trap, anything else skips one statement
  // and is allowed.
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  // Without no_new_privs, the kernel refuses a filter from an unprivileged process.
  Check(prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
            prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0,
        "prctl");
}

}  // namespace test
