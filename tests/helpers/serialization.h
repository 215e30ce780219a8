#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "helpers/asset_values.h"
#include "helpers/host_stream.h"
#include "helpers/zip_tool.h"

// `serializer` and `asset` are pointers, raw or Held.
namespace test {

/// Answers the name that the asset will have in the stream. A refusal fails the test.
std::string Register(const auto& serializer, const auto& asset) {
  auto name = Utf8();
  EXPECT_TRUE(serializer->RegisterAsset(&*asset, name));
  return name.toUTF8();
}

/// What the serializer writes to an empty stream. Throws if it fails.
std::string Serialized(const auto& serializer) {
  HostStream stream;
  if (!serializer->Serialize(&stream)) throw std::runtime_error("could not serialize");
  return stream.bytes;
}

/// The content of a file of the root folder of a package in the legacy layout. Throws if there is none.
inline std::string LegacyFileIn(std::string_view package, const std::string& name) {
  for (const auto& [path, content] : ZipFiles(package)) {
    if (path.starts_with("yxo/") && path.ends_with("/" + name)) return content;
  }
  throw std::runtime_error("no file " + name);
}

}  // namespace test
