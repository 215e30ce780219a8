#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

namespace rux {

enum class empty_tokens { drop, keep };

/// Splits text at one separator. A zero byte is a token of its own.
class char_tokenizer {
 public:
  explicit char_tokenizer(char separator, empty_tokens mode = empty_tokens::drop)
      : dropped_delimiter_(separator), empty_tokens_(mode) {}

  /// Takes the next token off the front of `rest`; nothing when none is left.
  std::optional<std::string_view> next(std::string_view& rest);

 private:
  static constexpr char kKeptDelimiter = '\0';

  std::optional<std::string_view> next_dropping_empty(std::string_view& rest) const;
  std::optional<std::string_view> next_keeping_empty(std::string_view& rest);
  std::string_view take_word(std::string_view& rest) const;

  char dropped_delimiter_;
  empty_tokens empty_tokens_;
  bool after_token_ = false;
};

class token_iterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using difference_type = std::ptrdiff_t;
  using value_type = std::string_view;
  using reference = const std::string_view&;
  using pointer = const std::string_view*;

  /// The empty text has no token, in either mode.
  token_iterator(char_tokenizer tokenizer, std::string_view text) : tokenizer_(tokenizer), rest_(text) {
    if (!rest_.empty()) ++*this;
  }

  reference operator*() const { return *token_; }
  pointer operator->() const { return &*token_; }

  token_iterator& operator++() {
    token_ = tokenizer_.next(rest_);
    return *this;
  }
  token_iterator operator++(int) {
    token_iterator before = *this;
    ++*this;
    return before;
  }

  /// All exhausted iterators are equal.
  friend bool operator==(const token_iterator& a, const token_iterator& b) {
    if (!a.token_ || !b.token_) return !a.token_ && !b.token_;
    return a.rest_.data() == b.rest_.data() && a.rest_.size() == b.rest_.size();
  }

 private:
  char_tokenizer tokenizer_;
  std::string_view rest_;
  std::optional<std::string_view> token_;
};

/// The tokens of a borrowed text:  for (std::string_view name : token_range(path, '/'))
class token_range {
 public:
  token_range(std::string_view text, char separator, empty_tokens mode = empty_tokens::drop)
      : text_(text), tokenizer_(separator, mode) {}

  token_iterator begin() const { return {tokenizer_, text_}; }
  token_iterator end() const { return {tokenizer_, {}}; }

 private:
  std::string_view text_;
  char_tokenizer tokenizer_;
};

}  // namespace rux
