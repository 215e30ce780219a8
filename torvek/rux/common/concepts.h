#pragma once

#include <concepts>

namespace rux {

/// Keeps a constructor template from standing in for the copy constructor of `Self`.
template <class T, class Self>
concept other_than = !std::same_as<T, Self>;

}  // namespace rux
