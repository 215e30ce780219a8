#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "calyxon4/properties/intrusive_ptr.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

class PropertyBase;

/// Tells which elements of a value of texts hold what a library file gave, and have held it since. Such a
/// text was chosen by whoever made the file, not by the host. An element stops counting as the file's when
/// the host sets it to another text, and when its text changes in any other way. A copy of the value takes
/// this over.
class TextsFromFile {
 public:
  /// The value has just been read from a file, and holds `texts`.
  void Remember(std::span<const rux::string> texts);

  /// The host has set the element at `index`, or all of them.
  void Forget(std::size_t index);
  void ForgetAll();

  /// Whether the element at `index` of `texts`, the elements of the value now, holds a text that the file
  /// gave, in whichever element. Elements move when others are removed, and a text that the file gave stays
  /// the file's choice even where the host sets it again.
  bool IsFromFile(std::span<const rux::string> texts, std::size_t index) const;

  /// Whether `texts` are, element by element, what the file gave, and none has been set since.
  bool AreAllFromFile(std::span<const rux::string> texts) const;

 private:
  struct Texts : IntrusiveCounter {
    /// Those that are set since are empty.
    std::vector<std::optional<rux::string>> read;
    /// All that the file gave.
    std::vector<rux::string> given;
  };

  /// The texts, to be changed: the copies of a value share them until one of them changes.
  Texts& Own();

  /// Null while the file gave no text: most values hold none, and every asset holds many values.
  IntrusivePtr<Texts> texts_;
};

/// That of a value whose texts name files; null for any other.
TextsFromFile* TextsFromFileOf(PropertyBase& property);
const TextsFromFile* TextsFromFileOf(const PropertyBase& property);

/// The value of `property` is what a file gave. Nothing happens to a value that names no files.
void NoteTextsAsRead(PropertyBase& property);

/// The value of `source` has been copied into `target`, whose texts are then the file's where those of
/// `source` are.
void CopyTextsFromFile(const PropertyBase& source, PropertyBase& target);

}  // namespace quorvane::platform::assets
