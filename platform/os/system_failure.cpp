/*
 * Pairs an errno value with its subject in a std::system_error, whose what() also serves as the
 * plain report text.
 */
#include "platform/os/system_failure.h"

namespace quorvane::platform::os {

std::system_error SystemFailure(std::string_view subject, int error) {
  return {error, std::generic_category(), std::string(subject)};
}

std::string DescribeFailure(std::string_view subject, int error) {
  return SystemFailure(subject, error).what();
}

}  // namespace quorvane::platform::os
