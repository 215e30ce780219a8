#pragma once

#include <map>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

// Packages of the current layout, held as bytes, read and made by package_format.py alone. Each call starts a
// process.
namespace test {

/// What the two records of an asset hold, as Python literals by property name: "True", "7", "0.5", "'text'",
/// "b'bytes'", "(8206, 2.0)" for a unit and a number, "(1.0, 0.5, 0.0, 1.0)", "['a', 'b']". A texture URI is
/// a list of paths, or one text if it is stored by its file name. "NAME->" holds the connections of the
/// property NAME, if it has any: "(True, ['asset'])", with its enabled state first. "(definition)" is the
/// name of an instance's definition.
using StoredValues = std::map<std::string, std::string>;
using StoredAssets = std::map<std::string, StoredValues>;

/// Library files hold definitions, and serialized streams instances.
enum class PackageOf { kDefinitions, kInstances };

/// Whether the zip, the package parts, the table of contents, the stores and every record are what the format
/// says, with no byte missing or left over.
testing::AssertionResult DecodesExactly(std::string_view package,
                                        PackageOf content = PackageOf::kDefinitions);

/// Throws unless the package decodes exactly.
StoredAssets DecodePackage(std::string_view package, PackageOf content = PackageOf::kDefinitions);

/// A package with the folder `root`. `files` are relative to that: the schemas, the version table and any
/// resources; they decide how the assets are stored. Each asset needs "BaseSchema"; any other value that it
/// lacks is stored as zero or empty.
std::string BuildPackage(const std::string& root, const std::map<std::string, std::string>& files,
                         const StoredAssets& assets, PackageOf content = PackageOf::kDefinitions);

}  // namespace test
