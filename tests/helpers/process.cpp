#include "helpers/process.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace test {
namespace {

std::string QuoteForShell(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? "'\\''" : std::string(1, c);
  return quoted + "'";
}

}  // namespace

ToolResult RunTool(const std::vector<std::string>& command) {
  std::string line;
  for (const std::string& word : command) line += QuoteForShell(word) + ' ';

  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + line);
  std::string output;
  std::array<char, 4096> chunk{};
  while (std::size_t count = fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), count);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string RunPython(const std::string& script, const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {CALYXON_PYTHON, "-B", "-S", "-c", script};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const ToolResult result = RunTool(command);
  if (result.exit_code != 0) throw std::runtime_error("the Python script failed after: " + result.output);
  return result.output;
}

ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), entry_(name_ + '=' + value.value_or("")) {
  if (const char* previous = std::getenv(name_.c_str())) previous_ = previous;
  if (value) {
    putenv(entry_.data());
  } else {
    unsetenv(name_.c_str());
  }
}

ScopedVariable::~ScopedVariable() {
  if (previous_) {
    setenv(name_.c_str(), previous_->c_str(), /*replace=*/1);
  } else {
    unsetenv(name_.c_str());
  }
}

}  // namespace test
