/*
 * Splits text one token per call, cutting the token off the front of the caller's view. Tokens are
 * views into the original text, which must outlive them. One delimiter is dropped, while the other
 * is returned as a token of its own.
 */
#include "rux/common/tokenizer.h"

#include <algorithm>

namespace rux {
namespace {

std::string_view take(std::string_view& rest, std::size_t count) {
  const std::string_view front = rest.substr(0, count);
  // substr clamps the count, so npos takes the whole rest and this never removes too much.
  rest.remove_prefix(front.size());
  return front;
}

}  // namespace

std::optional<std::string_view> char_tokenizer::next(std::string_view& rest) {
  return empty_tokens_ == empty_tokens::drop ? next_dropping_empty(rest) : next_keeping_empty(rest);
}

std::optional<std::string_view> char_tokenizer::next_dropping_empty(std::string_view& rest) const {
  take(rest, rest.find_first_not_of(dropped_delimiter_));
  if (rest.empty()) return std::nullopt;
  return rest.front() == kKeptDelimiter ? take(rest, 1) : take_word(rest);
}

// after_token_ tells whether a word was returned last, so that a delimiter ends that word instead
// of starting an empty one. With ',' dropped, "a,,b" gives "a", "" and "b", and "a," gives "a" and
// "".
std::optional<std::string_view> char_tokenizer::next_keeping_empty(std::string_view& rest) {
  if (after_token_) {
    if (rest.empty()) return std::nullopt;
    if (rest.front() == kKeptDelimiter) {
      after_token_ = false;
      return take(rest, 1);
    }
    if (rest.front() == dropped_delimiter_) rest.remove_prefix(1);
  }
  after_token_ = true;
  return take_word(rest);
}

std::string_view char_tokenizer::take_word(std::string_view& rest) const {
  const auto is_delimiter = [this](char c) { return c == dropped_delimiter_ || c == kKeptDelimiter; };
  return take(rest, std::find_if(rest.begin(), rest.end(), is_delimiter) - rest.begin());
}

}  // namespace rux
