/*
 * Checks range, whose iterator can hold iterators of unlike types behind one element type,
 * together with the filter iterator and the tokenizer that work alongside it.
 */
#include "rux/common/iterator.h"

#include <list>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "rux/common/filter_iterator.h"
#include "rux/common/tokenizer.h"

namespace rux {
namespace {

using namespace std::string_view_literals;
using testing::ElementsAre;

/// Too large for the iterator's own storage, forward-only, and makes its elements.
struct Counter {
  std::string operator*() const { return prefix + std::to_string(count); }
  void operator++() { ++count; }
  bool operator==(const Counter&) const = default;

  int count;
  std::string prefix = "a prefix too long to be stored in place ";
};

TEST(Range, WalksSmallLargeAndFilteredListings) {
  const std::list<std::string> words = {"", "a", "", "b"};
  const range<std::string> small(words.begin(), words.end());
  // Equal addresses show that the range hands out the list's own elements and not copies, and that
  // its iterator can step back.
  EXPECT_EQ(&*--small.end(), &words.back());

  const auto has_text = [](const std::string& word) { return !word.empty(); };
  // The plus sign turns the lambda into a function pointer, so begin and end have the same type.
  // Both also get the end of the listing, where the search for the next match must stop.
  const range<std::string> filtered(filter_iterator(small.begin(), small.end(), +has_text),
                                    filter_iterator(small.end(), small.end(), +has_text));
  EXPECT_THAT(filtered, ElementsAre("a", "b"));

  const range<std::string> large(Counter{1}, Counter{3});
  EXPECT_THAT(large, ElementsAre(testing::EndsWith("1"), testing::EndsWith("2")));
  EXPECT_TRUE(range<std::string>().empty());
}

TEST(Range, IteratorsOfDifferentListingsSwapAssignAndCompareSafely) {
  const std::vector<std::string> words = {"word"};
  using Iterator = range<std::string>::iterator;
  Iterator small(words.begin()), large(Counter{7}), empty;
  // The iterators hold different types, so comparing them must answer false without reading one as
  // the other.
  EXPECT_FALSE(small == large);
  EXPECT_FALSE(small == empty);

  // Small now holds the counter and large the word. The next swap moves the word to empty and
  // leaves large with nothing.
  swap(small, large);
  EXPECT_THAT(*small, testing::EndsWith("7"));
  swap(large, empty);
  EXPECT_TRUE(large == Iterator());
  // Replaces the counter by a copy of the word's iterator. One step then takes it to the end of
  // the one-word vector.
  small = empty;
  EXPECT_EQ(*small++, "word");
  EXPECT_TRUE(small == Iterator(words.end()));
}

TEST(Tokenizer, DropsOrKeepsEmptyTokens) {
  using Tokens = std::vector<std::string_view>;
  // Empty text has no tokens even when empty ones are kept, while a lone "/" has one on either
  // side. A zero byte separates its neighbours and is a token itself, so "a\0b" gives three. The
  // sv suffix keeps the literals from ending at that byte.
  const struct {
    std::string_view text;
    Tokens dropping;
    Tokens keeping;
  } kCases[] = {
      {"", {}, {}},
      {"/", {}, {"", ""}},
      {"/a//b/", {"a", "b"}, {"", "a", "", "b", ""}},
      {"a\0b"sv, {"a", "\0"sv, "b"}, {"a", "\0"sv, "b"}},
      {"\0/\0"sv, {"\0"sv, "\0"sv}, {"", "\0"sv, "", "", "\0"sv, ""}},
  };

  for (const auto& [text, dropping, keeping] : kCases) {
    const token_range dropped(text, '/'), kept(text, '/', empty_tokens::keep);
    EXPECT_EQ(Tokens(dropped.begin(), dropped.end()), dropping) << text;
    EXPECT_EQ(Tokens(kept.begin(), kept.end()), keeping) << text;
  }
}

}  // namespace
}  // namespace rux
