#pragma once

#include <cstdint>

#include "quorvane/platform/assets/embed_option.h"

namespace quorvane::platform::assets {

/// The layout of a library's package.
enum class GeneralLibraryState : std::uint32_t {
  kLegacy = 1,          ///< A legacy scene that stays one.
  kLegacyMaterial = 2,  ///< A legacy scene that is due to be converted.
  kCurrent = 3,         ///< Also every created library, whichever layout it is going to write.
};

/// What a storage engine was built for.
enum class LibraryUsage : std::uint32_t { kLibraryFile = 0, kSerialize = 1, kDeserialize = 2 };

enum class StoreAccess { kReadOnly, kReadWrite };

/// A set of bits. Packages store the number, with any bits that have no name here.
enum class EmbedOption : std::uint32_t {
  kNone = 0,
  /// The files that URI values name are copied into the package.
  kEmbed = kEmbedFiles,
  /// With kEmbed: only those of properties named "thumbnail".
  kThumbnailsOnly = kEmbedThumbnailsOnly,
  /// A commit writes a legacy scene.
  kLegacyLayout = kEmbedInLegacyLayout,
  /// With kEmbed: also files that every machine is expected to have. With or without it, texture URIs are
  /// stored with all their paths.
  kEverything = kEmbedEverything,
};

constexpr EmbedOption operator|(EmbedOption a, EmbedOption b) {
  return static_cast<EmbedOption>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

constexpr EmbedOption Without(EmbedOption options, EmbedOption bits) {
  return static_cast<EmbedOption>(static_cast<std::uint32_t>(options) & ~static_cast<std::uint32_t>(bits));
}

constexpr bool HasAny(EmbedOption options, EmbedOption wanted) { return Without(options, wanted) != options; }

}  // namespace quorvane::platform::assets
