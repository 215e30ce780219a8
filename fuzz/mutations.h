#pragma once

#include <cstddef>
#include <random>
#include <string>

// Changes of random bytes seldom get past a checksum or an XML parser. Most of these do.
namespace fuzz {

using Random = std::minstd_rand;

bool OneIn(std::size_t count, Random& random);

/// One of libFuzzer's own mutations.
void MutateBytes(std::string& bytes);

/// Changes a value, or removes, repeats or moves an element.
void MutateXml(std::string& xml, Random& random);

/// Changes, renames or removes one part, and leaves a valid zip.
void MutateParts(std::string& zip, Random& random);

}  // namespace fuzz
