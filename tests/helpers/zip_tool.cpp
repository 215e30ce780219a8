#include "helpers/zip_tool.h"

#include <gtest/gtest.h>

#include "helpers/bytes.h"
#include "helpers/files.h"
#include "helpers/process.h"

namespace test {
namespace {

// Entries travel to and from the scripts as counted texts: a name, a content, and so on.
constexpr char kMakeScript[] = R"(
import struct, sys, warnings, zipfile
warnings.simplefilter('ignore')
with open(sys.argv[1], 'rb') as texts, zipfile.ZipFile(sys.argv[2], 'w') as out:
    while count := texts.read(4):
        name = texts.read(*struct.unpack('<I', count)).decode()
        content = texts.read(*struct.unpack('<I', texts.read(4)))
        entry = zipfile.ZipInfo('-', (2013, 6, 20, 14, 35, 6))
        entry.filename = name
        out.writestr(entry, content, int(sys.argv[3]))
)";

constexpr char kReadScript[] = R"(
import struct, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as source:
    for entry in source.infolist():
        for text in entry.filename.encode(), source.read(entry):
            sys.stdout.buffer.write(struct.pack('<I', len(text)) + text)
)";

}  // namespace

std::ostream& operator<<(std::ostream& out, const ZipEntry& entry) {
  constexpr std::size_t kShown = 80;
  return out << entry.name << " (" << entry.content.size()
             << " bytes): " << testing::PrintToString(entry.content.substr(0, kShown));
}

std::string MakeZip(const std::vector<ZipEntry>& entries, ZipMethod method) {
  std::string texts;
  for (const ZipEntry& entry : entries) texts += Counted(entry.name) + Counted(entry.content);
  const TempFolder folder;
  RunPython(kMakeScript,
            {folder.Write("texts", texts), folder / "made.zip", method == ZipMethod::kStored ? "0" : "8"});
  return ReadFile(folder / "made.zip");
}

std::vector<ZipEntry> ReadZip(std::string_view zip) {
  const TempFolder folder;
  const std::string output = RunPython(kReadScript, {folder.Write("read.zip", zip)});
  std::vector<ZipEntry> entries;
  for (std::string_view texts = output; !texts.empty();) {
    entries.push_back({TakeCounted(texts), TakeCounted(texts)});
  }
  return entries;
}

std::map<std::string, std::string> ZipFiles(std::string_view zip) {
  std::map<std::string, std::string> files;
  for (const ZipEntry& entry : ReadZip(zip)) files[entry.name] = entry.content;
  return files;
}

std::string MakeZipOf(const std::map<std::string, std::string>& files) {
  std::vector<ZipEntry> entries;
  for (const auto& [name, content] : files) entries.push_back({name, content});
  return MakeZip(entries);
}

bool UnzipAccepts(std::string_view zip) {
  const TempFolder folder;
  return RunTool({"unzip", "-tqq", folder.Write("tested.zip", zip)}).exit_code == 0;
}

}  // namespace test
