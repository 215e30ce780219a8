#pragma once

#include <concepts>
#include <exception>
#include <string_view>

#include "rux/common/string_builder.h"

namespace rux {

/// The base of every tag. A tag is an empty struct, named for the fault, by which an exception is caught:
///   struct read_failed : rux::exception {};
class exception : public std::exception {
 public:
  const char* what() const noexcept override = 0;

  /// Adds to the message; a null text adds nothing.
  virtual exception& append(const char* text) = 0;
};

/// What is thrown: a tag with a message.
template <std::derived_from<exception> Tag>
class context_exception final : public Tag {
 public:
  const char* what() const noexcept override { return message_.c_str(); }
  exception& append(const char* text) override { return *this << text; }

  context_exception& operator<<(const char* text) {
    message_ << text;
    return *this;
  }
  context_exception& operator<<(std::string_view text) {
    message_ << text;
    return *this;
  }
  context_exception& operator<<(std::integral auto number) { return *this << ToStdString(number); }

 private:
  string_builder message_;
};

/// How a message starts. Hosts tell exceptions apart by it, so `line` is a stable code and never __LINE__.
struct throw_site {
  const char* source;
  int line;
};

/// Throws `Tag` with the message "source(line)" and then the details, texts or integers, unseparated.
template <class Tag, class... Details>
[[noreturn, gnu::noinline, gnu::cold]] void raise(throw_site site, const Details&... details) {
  context_exception<Tag> error;
  error << site.source << "(" << site.line << ")";
  ((error << details), ...);
  throw error;
}

}  // namespace rux
