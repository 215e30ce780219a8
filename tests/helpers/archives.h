#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "rux/common/archive/binary.h"
#include "rux/common/archive/copy.h"
#include "rux/common/archive/memory.h"
#include "rux/common/archive/multiplex.h"

namespace test {

/// A memory archive that holds `content`, at position 0.
inline rux::archive::archive_ptr MemoryArchive(std::string_view content = {}) {
  return rux::archive::make_archive<rux::archive::mem_read_write_archive>(
      rux::buffer(rux::as_bytes(content)));
}

/// The same without a writer.
inline rux::archive::archive_ptr ReadOnlyArchive(std::string_view content) {
  return rux::archive::multiplex_owner(MemoryArchive(content), rux::archive::view_access::read);
}

/// Everything in the archive, from its start.
inline std::string ContentOf(rux::archive::iarchive& archive) {
  return std::string(rux::as_text(rux::archive::read_all(archive)));
}

/// Writes at the archive's position.
inline void WriteText(rux::archive::iarchive& archive, std::string_view text) {
  rux::archive::block_write(*archive.query_writer(), rux::as_bytes(text));
}

}  // namespace test
