/*
 * Gives serializer tests a base on top of the demo schemas: one method makes a serializer, another
 * reads a named asset back out of a stream, and a third builds a material with a connected bitmap
 * to send through both.
 */
#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "helpers/host_stream.h"
#include "helpers/manager_fixture.h"

namespace test {

using quorvane::platform::assets::IAssetSerializer;
using quorvane::platform::assets::SerializeOptions;

inline std::string DefinitionName(const Held<IAssetInstance>& asset) {
  return TextOf(Hold(Required(asset->GetDefinition(), "a definition")), &IAssetDefinition::GetName);
}

class SerializerTest : public DemoSchemasTest {
 protected:
  Held<IAssetSerializer> NewSerializer(const SerializeOptions& options = {}) {
    return Hold(Required(manager().CreateAssetSerializer(options), "a serializer"));
  }

  /// Null if the stream has no such asset. The deserializer is gone by the time this answers.
  Held<IAssetInstance> Deserialize(HostStream stream, std::string_view name) {
    // Open gets the address of the by-value parameter, which outlives this local. A failed Open is
    // recorded by EXPECT_TRUE without ending the call, so the lookup still runs.
    const auto deserializer = Hold(manager().CreateAssetDeSerializer());
    EXPECT_TRUE(deserializer->Open(&stream, nullptr));
    return Hold(deserializer->GetAsset(Utf8(name)));
  }

  Held<IAssetInstance> NewMaterial(std::string_view image) {
    const auto bitmap = NewInstance("BitmapSchema");
    SetText(bitmap, "image", image);
    auto material = NewInstance("TexturedSchema");
    SetText(material, "UIName", "Oak");
    SetScalar(material, "gloss", 0.25);
    Connect(material, "diffuse", bitmap);
    return material;
  }
};

}  // namespace test
