#pragma once

#include <string_view>

#include "rux/common/tokenizer.h"
#include "rux/torvek/type.h"

namespace torvek {

inline constexpr char kPathSeparator = '.';

/// Steps through the components of a borrowed path. Empty ones count, but the empty path has none.
class PathCursor {
 public:
  explicit PathCursor(std::string_view path, char separator = kPathSeparator)
      : components_(path, separator, rux::empty_tokens::keep), position_(components_.begin()) {}

  bool done() const { return position_ == components_.end(); }
  /// The next component, of which there must be one.
  std::string_view peek() const { return *position_; }
  std::string_view take() { return *position_++; }

 private:
  rux::token_range components_;
  rux::token_iterator position_;
};

/// Reads the rest of `path` as an argument of `type`, an argument of that one's bound type, and so on. Null
/// if one is missing or unbound.
inline Type FollowArguments(Type type, PathCursor path) {
  while (type && !path.done()) {
    const TypeArg argument = type.findArg(path.take());
    type = argument ? argument.type() : Type();
  }
  return type;
}

}  // namespace torvek
