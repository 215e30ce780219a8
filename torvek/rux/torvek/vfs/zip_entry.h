#pragma once

#include <string_view>

#include "rux/common/iarchive.h"
#include "rux/torvek/vfs/ivfs.h"
#include "rux/torvek/vfs/zip_file_header.h"

// The data of a zip entry on its way from the package to the cache, and from either into a new zip.
namespace torvek::fs {

/// Where the data of the entries is.
struct entry_sources {
  rux::archive::iarchive& package;
  IVfs& cache;
};

/// Makes the entry's cache file hold its data, or nothing if it is new. Throws vfs_runtime_error if the file
/// cannot be made, and archive_runtime_error if the data does not have the size and CRC of the header.
rux::archive::archive_ptr extract_to_cache(const file_header& header, entry_sources sources);

/// The entry's cache file, open for reading and writing. It is extracted the first time.
rux::archive::archive_ptr open_data(file_header& header, entry_sources sources);

/// Removes what the cache holds under the entry's name.
void remove_from_cache(std::string_view name, IVfs& cache);

/// Appends the entry to `zip`, and makes `header` describe it there. Cached data is deflated unless that is
/// known to give the stored bytes again; all other data is copied as it is stored.
void write_local_entry(file_header& header, entry_sources sources, rux::archive::iarchive& zip);

}  // namespace torvek::fs
