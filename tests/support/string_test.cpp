/*
 * Checks the text classes and the heaps behind them. Strings are hashed, ordered, copied, joined
 * and edited, with CountingHeap showing which heap holds a text and when its memory is given back.
 * The builders are compared with standard strings made from the same steps. The heap test replaces
 * the shared default heap and restores it before it ends.
 */
#include "rux/common/string.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <gmock/gmock.h>

#include "helpers/counting_heap.h"
#include "rux/common/ext_heap.h"
#include "rux/common/string_builder.h"

namespace rux {
namespace {

TEST(String, HashSamplesSignExtendedBytes) {
  EXPECT_EQ(string().get_hash(), 0x811c9dc5u);
  EXPECT_EQ(string("a").get_hash(), 0x811d69050c5d7eu);
  EXPECT_EQ(string("abc").get_hash(), 0xfb2e14ee439c2f4bu);
  // The byte 0xE9 enters the hash as a negative char widened to 64 bits, hence the run of ff,
  // while a 16-bit unit is widened with zeros.
  EXPECT_EQ(string("\xE9").get_hash(), (0x811c9dc5u * 16777619ull) ^ 0xffffffffffffffe9u);
  EXPECT_EQ(wstring(u"\xFFE9").get_hash(), (0x811c9dc5u * 16777619ull) ^ 0xffe9u);

  const string one = "a-b-c-d-e-f";
  const string other = "a+b+c+d+e+f";
  // The texts differ at every second position and still hash alike, so equal hashes do not prove
  // equal strings.
  EXPECT_EQ(one.get_hash(), other.get_hash());
  EXPECT_NE(one, other);
}

TEST(String, OrdersBySignedBytes) {
  std::vector<string> names = {"ab", "a", "\xE9", "", "B", "a\x80"};
  std::sort(names.begin(), names.end());
  EXPECT_THAT(names, testing::ElementsAre("", "\xE9", "B", "a", "a\x80", "ab"));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), name_less()));
}

TEST(String, KeepsItsOrderAgainstOtherKindsOfText) {
  const string high = "\xE9";
  // The standard types order chars as unsigned, which would put 0xE9 last; a mixed comparison must
  // keep the signed order.
  EXPECT_TRUE(high < std::string_view("a"));
  EXPECT_TRUE(std::string_view("a") > high);
  EXPECT_TRUE(high < std::string("a"));
  EXPECT_TRUE(high < "a");
}

TEST(String, FirstDifferenceDecidesWhereverItLies) {
  for (std::size_t prefix = 0; prefix < 20; ++prefix) {
    const string common(std::string(prefix, 'x'));
    EXPECT_LT(common + "\xE9zzzzzzzzz", common + "aaaaaaaaaa") << prefix;
    // The shorter text is less even though the extra byte is negative, so its end must not be
    // compared as a zero char.
    EXPECT_LT(common, common + "\xE9") << prefix;
  }
}

TEST(String, CopiesShareAndAssignmentKeepsTheHeap) {
  test::CountingHeap first, second;
  const string source("text", &first);
  string copy = source;
  copy = source;
  EXPECT_EQ(copy.c_str(), source.c_str());

  string target(&second);
  target = source;
  EXPECT_EQ(second.live(), 1u);
  target = string("moved", &first);
  EXPECT_EQ(target.get_heap(), &second);
  // The new value is a view into the old one, so the old text must last until it has been copied.
  EXPECT_EQ(target.assign(target.view().substr(2)), "ved");
  target = "";
  EXPECT_EQ(second.live(), 0u);
  EXPECT_EQ(first.live(), 1u);
}

TEST(String, SumLiesOnTheHeapOfItsStringOperand) {
  test::CountingHeap heap;
  const string middle("b", &heap);
  const string sum = "a" + middle + string("c") + std::string_view("de", 1);
  EXPECT_STREQ(sum.c_str(), "abcd");
  EXPECT_EQ(sum, string("abcd"));
  EXPECT_EQ(sum.get_heap(), &heap);
  EXPECT_TRUE((string(&heap) + "").empty());
}

TEST(String, ReplaceAllResumesAfterEachReplacement) {
  // The replacement contains the pattern itself, so a search that resumed inside it would never
  // end.
  EXPECT_EQ(replace_all("a&b&&", "&", "&amp;"), "a&amp;b&amp;&amp;");
  EXPECT_EQ(replace_all("aaa", "aa", ""), "a");
  EXPECT_EQ(replace_all("abc", "", "x"), "abc");
}

TEST(StringBuilder, GrowsByDoublingOrHalfBeyondTheNeed) {
  // The need counts the terminator: ten more characters make 13 + 1 = 14, and half as much again
  // is 21. With "d" the need is 5, whose 7 is less than twice the old 4, so 8 is taken.
  const struct {
    const char* appended;
    std::size_t capacity;
  } kCases[] = {{"", 4}, {"d", 8}, {"0123456789", 21}};

  for (const auto& [appended, capacity] : kCases) {
    test::CountingHeap heap;
    string_builder text(&heap);
    text << "ab" << 'c' << appended;
    EXPECT_EQ(text.capacity(), capacity);
    EXPECT_EQ(text.c_str(), std::string("abc") + appended);
  }
}

TEST(StringBuilder, InsertsAnywhereAndAppendsItself) {
  test::CountingHeap heap;
  wstring_builder text(&heap);
  std::u16string model;
  for (std::size_t i = 0; i < 20; ++i) {
    const auto unit = static_cast<char16_t>(0x20AC + i);
    text.insert(text.begin() + i / 2, unit);
    model.insert(i / 2, 1, unit);
  }
  text.append(text.view());
  *std::back_inserter(text) = u'!';
  EXPECT_EQ(text.c_str(), model + model + u'!');
}

TEST(Heap, DefaultIsReplacedOnlyWhenExpectedAndNeverNull) {
  test::CountingHeap other;
  EXPECT_FALSE(compare_exchange_default_heap(&other, nullptr));
  EXPECT_TRUE(compare_exchange_default_heap(get_plain_heap(), &other));
  EXPECT_EQ(string("x").get_heap(), &other);
  // Null brings back the plain heap. This has to happen before the local heap dies, or later
  // strings would still use it.
  EXPECT_EQ(exchange_default_heap(nullptr), &other);
  EXPECT_EQ(get_default_heap(), get_plain_heap());

  EXPECT_TRUE(plain_heap().equals(*get_plain_heap()));
  EXPECT_FALSE(get_dummy_extern_heap()->equals(*get_plain_heap()));
}

}  // namespace
}  // namespace rux
