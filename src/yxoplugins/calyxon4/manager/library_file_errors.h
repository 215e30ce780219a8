#pragma once

#include "rux/common/exception.h"

namespace quorvane::platform::assets {

/// A library file, or its working copy, cannot be opened.
struct FileOpenErr : rux::exception {};

/// A library file, its working copy or its lock file cannot be made.
struct FileCreateErr : rux::exception {};

/// Another file has taken the library file's place, or one has appeared where it had gone: another program's.
struct FileChangedErr : rux::exception {};

inline constexpr rux::throw_site kLockedAtOpening{"assetLibrary", 150};
inline constexpr rux::throw_site kCannotCopy{"assetLibrary", 158};
inline constexpr rux::throw_site kCannotOpen{"assetLibrary", 166};
inline constexpr rux::throw_site kLockedAtCreation{"assetLibrary", 200};
inline constexpr rux::throw_site kCannotCreate{"assetLibrary", 211};
inline constexpr rux::throw_site kChangedMeanwhile{"assetLibrary", 212};

}  // namespace quorvane::platform::assets
