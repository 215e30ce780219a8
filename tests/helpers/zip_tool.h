#pragma once

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Zips, held as bytes, made and read by outside tools only: each such call starts a process, and throws if
// that fails. Below them, what finds and changes the records of a zip by hand.
namespace test {

struct ZipEntry {
  std::string name;
  std::string content;

  bool operator==(const ZipEntry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ZipEntry& entry);

enum class ZipMethod { kStored, kDeflated };

/// Where the sizes of each entry are, besides the central directory.
enum class ZipSizes {
  kLocalHeader,
  /// In a zip64 field of the local header, whose size fields hold 0xFFFFFFFF.
  kLocalZip64Field,
  /// As kLocalZip64Field, with an empty zip64 field in every central header and a zip64 end record and its
  /// locator ahead of the plain end record, which states the same.
  kZip64EndRecords,
  /// As a writer that cannot seek leaves them: flag bit 3, 0xFFFFFFFF and a zip64 field without sizes in the
  /// local header, and a zip64 data descriptor behind the data.
  kZip64DataDescriptor,
};

/// A zip of the entries in their order, by Python's zipfile. Names are UTF-8, and may be repeated or unsafe.
std::string MakeZip(const std::vector<ZipEntry>& entries, ZipMethod method = ZipMethod::kDeflated,
                    ZipSizes sizes = ZipSizes::kLocalHeader);

/// The entries in their order, as Python's zipfile reads and verifies them.
std::vector<ZipEntry> ReadZip(std::string_view zip);

/// The same as contents by name, and the way back: MakeZipOf(files) after changing some of them.
std::map<std::string, std::string> ZipFiles(std::string_view zip);
std::string MakeZipOf(const std::map<std::string, std::string>& files,
                      ZipSizes sizes = ZipSizes::kLocalHeader);

/// Whether `unzip -t` finds no fault. It takes a zip without entries for one.
bool UnzipAccepts(std::string_view zip);

/// Where the central header of the entry `name` starts in `zip`. Throws if there is none.
std::size_t CentralHeaderOf(std::string_view zip, std::string_view name);

/// Sets the folder attribute in the central header of the entry `name`.
void MarkAsFolder(std::string& zip, std::string_view name);

/// What `zip` stores for the entry `name`, to compare: the method, time, date, CRC and sizes of its central
/// header, and the bytes behind its local header. Throws if there is no such entry.
std::string StoredEntry(std::string_view zip, std::string_view name);

}  // namespace test
