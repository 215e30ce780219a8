#include "platform/os/descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace quorvane::platform::os {

Descriptor::~Descriptor() {
  if (number_ < 0) return;
  const int reason = errno;
  ::close(number_);
  errno = reason;
}

}  // namespace quorvane::platform::os
