#pragma once

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

namespace quorvane::platform::os {

/// The exception for a system call on `subject`, a path or the call's name, that failed for the reason
/// `error`. Its what() is the subject and the system's own words for the reason:
/// "/data/materials.zip: No space left on device".
std::system_error SystemFailure(std::string_view subject, int error = errno);

/// What SystemFailure() says, for the details of another exception or for a report.
std::string DescribeFailure(std::string_view subject, int error = errno);

}  // namespace quorvane::platform::os
