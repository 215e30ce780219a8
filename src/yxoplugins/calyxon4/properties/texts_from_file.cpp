/*
 * Records which texts of a property came from a file, in a counted block that copies can share
 * until one of them changes it. The block has two lists: `read` loses an entry when the host sets
 * that text, while `given` keeps all that the file gave.
 */
#include "calyxon4/properties/texts_from_file.h"

#include <algorithm>
#include <utility>

#include "calyxon4/properties/texture_uri_value.h"
#include "calyxon4/properties/value_classes.h"

namespace quorvane::platform::assets {

void TextsFromFile::Remember(std::span<const rux::string> texts) {
  if (texts.empty()) {
    texts_ = nullptr;
    return;
  }
  // A new block, since other copies may still share the old one.
  texts_ = MakeCounted<Texts>();
  texts_->read.assign(texts.begin(), texts.end());
  texts_->given.assign(texts.begin(), texts.end());
}

void TextsFromFile::Forget(std::size_t index) {
  // The checks come first so that a shared block is not copied when there is nothing to forget.
  if (texts_ && index < texts_->read.size() && texts_->read[index]) Own().read[index].reset();
}

void TextsFromFile::ForgetAll() {
  if (texts_ && !texts_->read.empty()) Own().read.clear();
}

TextsFromFile::Texts& TextsFromFile::Own() {
  if (texts_->ref_count() > 1) {
    IntrusivePtr<Texts> own = MakeCounted<Texts>();
    own->read = texts_->read;
    own->given = texts_->given;
    texts_ = std::move(own);
  }
  return *texts_;
}

bool TextsFromFile::IsFromFile(std::span<const rux::string> texts, std::size_t index) const {
  // Position does not count. If the file gave "a" and "b", and the host sets index 0 to "c" and
  // then back to "a", this is true again, but AreAllFromFile stays false because read[0] is empty.
  return texts_ && index < texts.size() &&
         std::ranges::find(texts_->given, texts[index]) != texts_->given.end();
}

bool TextsFromFile::AreAllFromFile(std::span<const rux::string> texts) const {
  if (!texts_) return texts.empty();
  if (texts.size() != texts_->read.size()) return false;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // A forgotten entry is an empty optional, which equals no text, not even an empty one.
    if (texts_->read[i] != texts[i]) return false;
  }
  return true;
}

TextsFromFile* TextsFromFileOf(PropertyBase& property) {
  // The cast is sound because `property` itself is not const here.
  return const_cast<TextsFromFile*>(TextsFromFileOf(std::as_const(property)));
}

const TextsFromFile* TextsFromFileOf(const PropertyBase& property) {
  if (const auto* uri = property.As<UriValue>()) return &uri->texts_from_file();
  if (const auto* uris = property.As<UriList>()) return &uris->texts_from_file();
  if (const auto* texture = property.As<TextureURIValue>()) return &texture->texts_from_file();
  return nullptr;
}

void NoteTextsAsRead(PropertyBase& property) {
  if (TextsFromFile* origin = TextsFromFileOf(property)) origin->Remember(property.Items<rux::string>());
}

void CopyTextsFromFile(const PropertyBase& source, PropertyBase& target) {
  TextsFromFile* copy = TextsFromFileOf(target);
  if (!copy) return;
  // A source that keeps no origins resets those of the target, which would otherwise describe its
  // former texts.
  const TextsFromFile* origin = TextsFromFileOf(source);
  *copy = origin ? *origin : TextsFromFile();
}

}  // namespace quorvane::platform::assets
