#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host.h"
#include "zip_parts.h"

// The small world that the seeds are made in and that the targets expect.
namespace fuzz {

/// Presets of the sample library. The targets replace the second and remove the third.
inline constexpr char kKeptPreset[] = "Kept";
inline constexpr char kReplacedPreset[] = "Replaced";
inline constexpr char kRemovedPreset[] = "Removed";

/// The name of the asset in the sample streams. It is as long as the UUID that it replaces.
inline constexpr char kStreamedAsset[] = "00000000-0000-0000-0000-000000000000";

/// The file in the host's folder that has the rules of "MetalSchema".
inline constexpr char kRulesFile[] = "rules.xml";

inline constexpr char kLocale[] = "DEU";

/// The documents of "CommonSchema", "GenericSchema", which has every kind of property, "MetalSchema",
/// "NoiseSchema" and "PhysMatSchema".
const std::vector<std::string>& SampleSchemas();

/// Hands the documents to the manager in one batch. False if it refuses one.
bool LoadSchemas(const std::vector<std::string>& documents);

/// A generic material with metadata, a thumbnail and two nested textures, one of them with an image.
test::Held<test::IAssetInstance> NewSampleMaterial(Host& host);

/// A system library that is never saved, with the presets "Generic" and "Noise".
test::Held<test::IAssetLibrary> CreateSystemLibrary(Host& host);

/// A package of the legacy layout with that scene and one embedded file.
std::string LegacyPackage(const std::string& scene);

}  // namespace fuzz
