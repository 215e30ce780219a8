#pragma once

#include <optional>
#include <string>
#include <vector>

namespace test {

struct ToolResult {
  int exit_code;
  std::string output;  ///< Standard output only; errors go to the test's own.
};

/// Runs an outside program, such as {"unzip", "-t", path}, to its end. Arguments arrive as they are.
ToolResult RunTool(const std::vector<std::string>& command);

/// Runs a Python script with `arguments` in sys.argv[1:] and answers what it printed. Throws if it fails.
std::string RunPython(const std::string& script, const std::vector<std::string>& arguments = {});

/// Sets an environment variable, or unsets it, for the object's lifetime.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::optional<std::string>& value);
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable();

 private:
  std::string name_;
  std::string entry_;  ///< Lent to the environment, which would keep a copy of its own for ever.
  std::optional<std::string> previous_;
};

}  // namespace test
