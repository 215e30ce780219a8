/*
 * Checks how folders are derived from environment variables, each set or unset only while the
 * function under test runs, and what path the running program reports.
 */
#include "platform/os/environment.h"

#include <gmock/gmock.h>

#include "helpers/process.h"

namespace quorvane::platform::os {
namespace {

using Value = std::optional<std::string>;

TEST(Environment, TemporaryRootFallsBackOnlyForUnsetVariables) {
  const auto root = [](const Value& tmpdir, const Value& tmp) {
    const test::ScopedVariable first("TMPDIR", tmpdir);
    const test::ScopedVariable second("TMP", tmp);
    return TemporaryRoot();
  };
  EXPECT_EQ(root("/a", "/b"), "/a");
  // An empty TMPDIR counts as set, so TMP is not consulted.
  EXPECT_EQ(root("", "/b"), "");
  EXPECT_EQ(root(std::nullopt, "/b"), "/b");
  EXPECT_EQ(root(std::nullopt, std::nullopt), "/tmp");
}

TEST(Environment, ApplicationDataFallsBackOnTheHomeFolder) {
  const auto folder = [](const Value& cache, const Value& home) {
    const test::ScopedVariable first("XDG_CACHE_HOME", cache);
    const test::ScopedVariable second("HOME", home);
    return ApplicationDataFolder();
  };
  EXPECT_EQ(folder("/cache", "/home/u"), "/cache");
  // Here an empty variable does fall back, unlike TMPDIR above.
  EXPECT_EQ(folder("", "/home/u"), "/home/u/.cache");
  EXPECT_EQ(folder(std::nullopt, std::nullopt), "");
}

TEST(Environment, ExecutablePathNamesThisProgram) {
  // Holds only while the test binary is named platform_tests.
  EXPECT_THAT(ExecutablePath(), testing::MatchesRegex("/.*/platform_tests"));
}

}  // namespace
}  // namespace quorvane::platform::os
