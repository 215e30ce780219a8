#pragma once

#include <map>
#include <string>

#include "host.h"

// What a host does with assets and libraries, whatever they have come from.
namespace fuzz {

/// What is stored, as text by "PRESET/PROPERTY", with further entries for connections and embedded files.
using Contents = std::map<std::string, std::string>;

/// Reads everything that a schema or an instance offers.
void Inspect(test::IAssetSchema& schema);
void Inspect(test::IAssetInstance& instance);

/// Lists the library as a browser does, exports its files, and inspects an instance of each preset.
void Browse(Host& host, test::IAssetLibrary& library);

/// Serializes the instance, and expects to get it back if that is said to have worked.
void SendThroughStream(Host& host, test::IAssetInstance& instance, bool legacy_layout);

/// Inspects the sample asset of the package, if it opens and has one, and serializes it again.
void Deserialize(Host& host, const std::string& package);

/// Leaves out what the library refuses to give.
Contents ReadContents(test::IAssetLibrary& library);

/// Expects that a new manager opens the file and finds at least `expected` in it.
void ExpectStored(Host& host, const std::string& file, const Contents& expected);

}  // namespace fuzz
