#pragma once

#include <utility>
#include <vector>

#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// Gives texts back the values they had when they were saved, at the end of its life. They must not move or
/// die before then.
class TextBackup {
 public:
  TextBackup() = default;
  TextBackup(const TextBackup&) = delete;
  TextBackup& operator=(const TextBackup&) = delete;

  /// A text that was saved more than once gets its earliest value.
  ~TextBackup() {
    for (; !saved_.empty(); saved_.pop_back()) saved_.back().first->swap(saved_.back().second);
  }

  void Save(rux::string& text) { saved_.emplace_back(&text, text); }

  /// The texts saved so far keep their new values.
  void Discard() { saved_.clear(); }

 private:
  std::vector<std::pair<rux::string*, rux::string>> saved_;
};

}  // namespace quorvane::platform::assets
