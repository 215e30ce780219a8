#pragma once

#include <cstdint>

// The bits of a library's embed option, which says what a save does about the files that its assets refer to.
// With none, values keep the paths that the host gave them.
namespace quorvane::platform::assets {

/// The files are copied into the library, except those that the search folders or an installed library have.
inline constexpr std::uint32_t kEmbedFiles = 1;

/// With kEmbedFiles: only thumbnails are.
inline constexpr std::uint32_t kEmbedThumbnailsOnly = 4;

/// The library is saved in the legacy layout, for older readers.
inline constexpr std::uint32_t kEmbedInLegacyLayout = 8;

/// With kEmbedFiles: no exceptions are made. With or without it, texture URIs are stored with all their
/// paths.
inline constexpr std::uint32_t kEmbedEverything = 64;

}  // namespace quorvane::platform::assets
