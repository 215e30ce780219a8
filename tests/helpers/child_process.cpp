#include "helpers/child_process.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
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
    std::_Exit(work() ? EXIT_SUCCESS : EXIT_FAILURE);
  } catch (...) {
    std::_Exit(EXIT_FAILURE);
  }
}

ChildProcess::~ChildProcess() { Succeeded(); }

bool ChildProcess::Succeeded() {
  if (id_ > 0) waitpid(std::exchange(id_, 0), &status_, 0);
  return status_ == 0;
}

bool ChildProcess::WasKilled() {
  return !Succeeded() && WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
}

void GiveUpRoot() {
  if (geteuid() == 0) {
    Check(setgroups(0, nullptr) == 0 && setgid(kUnprivilegedUser) == 0 && setuid(kUnprivilegedUser) == 0,
          "setuid");
  }
}

void LimitFileSize(std::uint64_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{bytes, bytes};
  Check(setrlimit(RLIMIT_FSIZE, &limit) == 0, "setrlimit");
}

}  // namespace test
