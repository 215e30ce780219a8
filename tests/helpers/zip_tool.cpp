#include "helpers/zip_tool.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <gtest/gtest.h>

#include "helpers/bytes.h"
#include "helpers/files.h"
#include "helpers/process.h"

namespace test {
namespace {

// Where the fields are in a central and in a local header.
constexpr std::string_view kCentralSignature = "PK\1\2";
constexpr std::size_t kCentralMethod = 10;
/// From the method: the time and date, the CRC and the two sizes.
constexpr std::size_t kDescriptionSize = 18;
constexpr std::size_t kCentralCompressedSize = 20;
constexpr std::size_t kCentralNameLength = 28;
constexpr std::size_t kExternalAttributes = 38;
constexpr std::size_t kLocalHeaderOffset = 42;
constexpr std::size_t kCentralName = 46;
constexpr std::size_t kLocalNameLength = 26;
constexpr std::size_t kLocalExtraLength = 28;
constexpr std::size_t kLocalName = 30;

constexpr char kFolderAttribute = 0x10;

template <class Number>
Number FieldAt(std::string_view zip, std::size_t offset) {
  if (offset + sizeof(Number) > zip.size()) throw std::out_of_range("a zip record is cut short");
  Number value;
  std::memcpy(&value, zip.data() + offset, sizeof value);
  return value;
}

// Entries travel to and from the scripts as counted texts: a name, a content, and so on.
constexpr char kMakeScript[] = R"(
import struct, sys, warnings, zipfile
warnings.simplefilter('ignore')

class Unseekable:
    def __init__(self, file): self.file = file
    def write(self, data): return self.file.write(data)
    def flush(self): self.file.flush()

sizes = sys.argv[4]
with open(sys.argv[1], 'rb') as texts, open(sys.argv[2], 'wb') as made, zipfile.ZipFile(
        Unseekable(made) if sizes == 'descriptor' else made, 'w') as out:
    while count := texts.read(4):
        name = texts.read(*struct.unpack('<I', count)).decode()
        content = texts.read(*struct.unpack('<I', texts.read(4)))
        entry = zipfile.ZipInfo('-', (2013, 6, 20, 14, 35, 6))
        entry.filename = name
        entry.compress_type = int(sys.argv[3])
        entry.file_size = len(content)
        with out.open(entry, 'w', force_zip64=sizes != 'local header') as data:
            data.write(content)

# As Python 3.11.4 and later, whatever this one is.
if sizes != 'local header':
    with zipfile.ZipFile(sys.argv[2]) as made:
        headers = [entry.header_offset for entry in made.infolist()]
    with open(sys.argv[2], 'r+b') as made:
        for header in headers:
            made.seek(header + 18)
            made.write(b'\xff' * 8)

# An empty zip64 field in every central header, and a zip64 end record ahead of the plain one.
if sizes == 'zip64 end':
    with open(sys.argv[2], 'rb') as made:
        data = made.read()
    end = data.rindex(b'PK\x05\x06')
    count, directory_size, directory_offset = struct.unpack('<HII', data[end + 10:end + 20])
    directory, at = b'', directory_offset
    for _ in range(count):
        name_length, extra_length, comment_length = struct.unpack('<HHH', data[at + 28:at + 34])
        fixed = data[at:at + 30] + struct.pack('<H', extra_length + 4) + data[at + 32:at + 46]
        name_end = at + 46 + name_length
        extra_end = name_end + extra_length
        directory += fixed + data[at + 46:extra_end] + b'\x01\x00\x00\x00' + \
            data[extra_end:extra_end + comment_length]
        at = extra_end + comment_length
    zip64_end = directory_offset + len(directory)
    records = struct.pack('<IQHHIIQQQQ', 0x06064b50, 44, 45, 45, 0, 0, count, count, len(directory),
                          directory_offset)
    records += struct.pack('<IIQI', 0x07064b50, 0, zip64_end, 1)
    records += struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, count, count, len(directory), directory_offset, 0)
    with open(sys.argv[2], 'wb') as made:
        made.write(data[:directory_offset] + directory + records)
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

std::string MakeZip(const std::vector<ZipEntry>& entries, ZipMethod method, ZipSizes sizes) {
  std::string texts;
  for (const ZipEntry& entry : entries) texts += Counted(entry.name) + Counted(entry.content);
  const TempFolder folder;
  const char* sizes_argument = sizes == ZipSizes::kLocalHeader       ? "local header"
                               : sizes == ZipSizes::kLocalZip64Field ? "zip64"
                               : sizes == ZipSizes::kZip64EndRecords ? "zip64 end"
                                                                     : "descriptor";
  RunPython(kMakeScript, {folder.Write("texts", texts), folder / "made.zip",
                          method == ZipMethod::kStored ? "0" : "8", sizes_argument});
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

std::string MakeZipOf(const std::map<std::string, std::string>& files, ZipSizes sizes) {
  std::vector<ZipEntry> entries;
  for (const auto& [name, content] : files) entries.push_back({name, content});
  return MakeZip(entries, ZipMethod::kDeflated, sizes);
}

bool UnzipAccepts(std::string_view zip) {
  const TempFolder folder;
  return RunTool({"unzip", "-tqq", folder.Write("tested.zip", zip)}).exit_code == 0;
}

std::size_t CentralHeaderOf(std::string_view zip, std::string_view name) {
  for (std::size_t header = zip.find(kCentralSignature); header != std::string_view::npos;
       header = zip.find(kCentralSignature, header + 1)) {
    if (FieldAt<std::uint16_t>(zip, header + kCentralNameLength) == name.size() &&
        zip.substr(header + kCentralName, name.size()) == name) {
      return header;
    }
  }
  throw std::invalid_argument("no entry " + std::string(name));
}

void MarkAsFolder(std::string& zip, std::string_view name) {
  zip[CentralHeaderOf(zip, name) + kExternalAttributes] |= kFolderAttribute;
}

std::string StoredEntry(std::string_view zip, std::string_view name) {
  const std::size_t central = CentralHeaderOf(zip, name);
  const std::string_view description = zip.substr(central + kCentralMethod, kDescriptionSize);
  const auto local = FieldAt<std::uint32_t>(zip, central + kLocalHeaderOffset);
  const std::size_t data = local + kLocalName + FieldAt<std::uint16_t>(zip, local + kLocalNameLength) +
                           FieldAt<std::uint16_t>(zip, local + kLocalExtraLength);
  return std::string(description) +
         std::string(zip.substr(data, FieldAt<std::uint32_t>(zip, central + kCentralCompressedSize)));
}

}  // namespace test
