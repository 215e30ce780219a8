#include "helpers/package_format.h"

#include <stdexcept>
#include <vector>

#include "helpers/bytes.h"
#include "helpers/files.h"
#include "helpers/process.h"

namespace test {
namespace {

std::string RunScript(const char* command, PackageOf content, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(),
                   {CALYXON_PYTHON, "-B", "-S", TestFile("helpers/package_format.py"), command,
                    content == PackageOf::kInstances ? "instances" : "definitions"});
  const ToolResult result = RunTool(arguments);
  if (result.exit_code != 0) throw std::runtime_error("package_format.py: " + result.output);
  return result.output;
}

}  // namespace

testing::AssertionResult DecodesExactly(std::string_view package, PackageOf content) try {
  DecodePackage(package, content);
  return testing::AssertionSuccess();
} catch (const std::runtime_error& problem) {
  return testing::AssertionFailure() << problem.what();
}

StoredAssets DecodePackage(std::string_view package, PackageOf content) {
  const TempFolder folder;
  const std::string output = RunScript("read", content, {folder.Write("package", package)});
  StoredAssets assets;
  for (std::string_view texts = output; !texts.empty();) {
    StoredValues& values = assets[TakeCounted(texts)];
    std::string& value = values[TakeCounted(texts)];
    value = TakeCounted(texts);
  }
  return assets;
}

std::string BuildPackage(const std::string& root, const std::map<std::string, std::string>& files,
                         const StoredAssets& assets, PackageOf content) {
  std::string file_texts;
  for (const auto& [path, bytes] : files) file_texts += Counted(path) + Counted(bytes);
  std::string asset_texts;
  for (const auto& [name, values] : assets) {
    for (const auto& [key, value] : values) asset_texts += Counted(name) + Counted(key) + Counted(value);
  }
  const TempFolder folder;
  RunScript(
      "write", content,
      {folder / "package", root, folder.Write("files", file_texts), folder.Write("assets", asset_texts)});
  return ReadFile(folder / "package");
}

}  // namespace test
