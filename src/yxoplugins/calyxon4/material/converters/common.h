#pragma once

#include <string_view>

#include "calyxon4/material/bof_function.h"
#include "calyxon4/material/color_functions.h"

// What several families of converters share.
namespace quorvane::platform::assets::converters {

inline constexpr CodeInput kApplication{"application"};
inline constexpr CodeInput kFinish{"finish"};
inline constexpr CodeInput kPattern{"pattern"};
inline constexpr CodeInput kType{"type"};
inline constexpr ScalarInput kBumpAmount{"bump_amount"};
inline constexpr ScalarInput kPatina{"patina"};
inline constexpr ScalarInput kPatternAmount{"pattern_amount"};

inline constexpr PassThrough kAssetName{"asset_name"};
inline constexpr PassThrough kBindingsName{"bindings_name"};

inline constexpr Path kBrushedBitmap{"1/Mats/Metals.Ornamental Metals.Aluminum.Brushed.Random.jpg"};

/// Of glazing and of solid glass.
inline constexpr Rgb kGlassTints[] = {
    {0.858, 0.893, 0.879}, {0.676, 0.797, 0.737}, {0.451, 0.449, 0.472},
    {0.367, 0.514, 0.651}, {0.654, 0.788, 0.772}, {0.583, 0.516, 0.467},
};

inline Value PatinaThresholdLow(const BlockScope& op) { return Get(op, kPatina) * 0.6 + 0.2; }

/// The name of what the block maps onto `input`, whether or not there is such a thing.
inline Value SourceNameOf(const BlockScope& op, std::string_view input) {
  const MapEntry* entry = op.block().FindEntry(input);
  return entry ? Value(entry->source.view()) : Fail();
}

}  // namespace quorvane::platform::assets::converters
