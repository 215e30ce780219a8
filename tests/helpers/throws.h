#pragma once

#include <string>

#include <gmock/gmock.h>

namespace test {

/// Matches a callable that throws `Tag` with the code `line`, followed by a text that starts with `detail`:
///   EXPECT_THAT([&] { load_u32(in); }, ThrowsAt<read_failed>(274));
template <class Tag>
auto ThrowsAt(int line, const std::string& detail = "") {
  return testing::ThrowsMessage<Tag>(testing::HasSubstr("(" + std::to_string(line) + ")" + detail));
}

}  // namespace test
