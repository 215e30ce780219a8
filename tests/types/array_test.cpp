/*
 * Checks an array whose element type is known only at run time. A random run of edits is mirrored
 * in a std::vector, and the two must agree after every step; separate tests cover growth, failed
 * allocations, alignment, order and the stored form. Elements go in as a type paired with an
 * address and come out through elements<T>(). The heap_ of the fixture counts allocations and can
 * be told to fail.
 */
#include "rux/torvek/array.h"

#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "helpers/bytes.h"
#include "helpers/throws.h"
#include "types/type_tree.h"

namespace torvek {
namespace {

using rux::archive::read_failed;
using test::Hex;
using testing::ElementsAre;
using testing::ElementsAreArray;

class Arrays : public test::TypeTree {
 protected:
  // The ints die with the initializer list, so push_back has to copy them.
  Array Ints(std::initializer_list<int> values) {
    Array array(heap_, ext_heap_, TypeOf("int"));
    for (const int& value : values) array.push_back({array.type(), &value});
    return array;
  }

  // Some of the values added are the array's own elements.
  template <class T>
  void ExpectToActLikeAVector(const char* type, T (*make)(unsigned)) {
    // A fixed seed gives the same run every time, so a failing step can be found again by its
    // number.
    std::mt19937 random(7);
    Array array(heap_, ext_heap_, TypeOf(type));
    std::vector<T> model;
    for (unsigned step = 0; step < 4000; ++step) {
      const std::size_t index = random() % (model.size() + 1);
      const bool inside = index < model.size();
      const T value = inside ? model[index] : make(step);
      // This object may point into the array's own storage, which push_back and insert may have to
      // move while they still need the value.
      const ConstObject added = inside ? array.at(index) : ConstObject(array.type(), &value);
      const std::size_t place = random() % (model.size() + 1);
      switch (random() % 7) {
        case 0:
        case 1: array.push_back(added), model.push_back(value); break;
        case 2: array.insert(array.begin() + place, added), model.insert(model.begin() + place, value); break;
        case 3:
          if (inside) array.erase(array.begin() + index), model.erase(model.begin() + index);
          break;
        case 4:
          if (inside) array.pop_back(), model.pop_back();
          break;
        // place is at most the size, so a resize adds one element at most and often cuts the array
        // back.
        case 5: array.resize(place + step % 2), model.resize(place + step % 2); break;
        default: array = Array(array);
      }
      ASSERT_THAT(array.elements<T>(), ElementsAreArray(model)) << step;
    }
  }
};

TEST_F(Arrays, ActLikeVectors) {
  ExpectToActLikeAVector<int>("int", [](unsigned n) { return static_cast<int>(n); });
  ExpectToActLikeAVector<rux::string>("string", [](unsigned n) { return rux::string(std::to_string(n)); });
}

TEST_F(Arrays, EmptyOnesAllocateNothingAndStayIndependent) {
  Array first = Ints({});
  Array second = first;
  EXPECT_EQ(heap_.allocations(), 0u);
  EXPECT_EQ(first.begin(), first.end());
  EXPECT_FALSE(first.front());

  first.resize(2);
  EXPECT_THAT(first.elements<int>(), ElementsAre(0, 0));
  // Asking for the wrong element type gives an empty range, not the ints read as floats.
  EXPECT_TRUE(first.elements<float>().empty());
  EXPECT_TRUE(second.empty());
  EXPECT_TRUE(Ints({}).empty());
  EXPECT_EQ(&Array(*rux::get_default_heap(), ext_heap_, TypeOf("int")).heap(), rux::get_default_heap());
}

TEST_F(Arrays, GrowOnlyWhenFull) {
  EXPECT_EQ(Ints({1}).capacity(), 1u);
  // The need is raised by half, rounded down: 2 gives 3, which also has room for the third
  // element, and 4 gives 6.
  EXPECT_EQ(Ints({1, 2}).capacity(), 3u);
  EXPECT_EQ(Ints({1, 2, 3}).capacity(), 3u);
  EXPECT_EQ(Ints({1, 2, 3, 4}).capacity(), 6u);
}

TEST_F(Arrays, AnEraseLoopEndsWhenTheArrayIsEmpty) {
  Array array = Ints({1, 2, 3});
  std::vector<int> seen;
  // Erasing the last element must return the new end, or the loop would run on past an empty
  // array.
  for (auto position = array.begin(); position != array.end(); position = array.erase(position)) {
    seen.push_back((*position).as<int>());
  }
  EXPECT_THAT(seen, ElementsAre(1, 2, 3));
}

TEST_F(Arrays, ImpossibleGrowthChangesNothing) {
  Array array = Ints({1, 2, 3});
  for (const int power : {61, 62, 63}) {
    // With four-byte ints, 2^62 + 1 elements come to 2^64 + 4 bytes, which would wrap to 4 and
    // look like a tiny request.
    EXPECT_THROW(array.resize((std::size_t{1} << power) + 1), std::length_error);
  }
  heap_.FailAfter(0);
  EXPECT_THROW(array.push_back(array[0]), std::bad_alloc);
  EXPECT_THAT(array.elements<int>(), ElementsAre(1, 2, 3));
}

TEST_F(Arrays, AFailedCopyOfAnElementAddsNothing) {
  const Array inner = Ints({1});
  Array outer(heap_, ext_heap_, ArrayOf(TypeOf("int")));
  // One allocation succeeds, the storage of outer, and the copy of inner then fails.
  heap_.FailAfter(1);
  EXPECT_THROW(outer.push_back({outer.type(), &inner}), std::bad_alloc);
  EXPECT_TRUE(outer.empty());
}

TEST_F(Arrays, ElementsAreAlignedThoughTheirTypeHasNoTailPadding) {
  Array array(heap_, ext_heap_, Composite({TypeOf("string"), TypeOf("bool")}));
  // String and bool take 16 + 1 = 17 bytes. A second element at byte 17 would be misaligned, so it
  // has to start at a multiple of 8.
  array.resize(2);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array.back().data()) % alignof(rux::string), 0u);
}

TEST_F(Arrays, CompareByFirstDifferenceThenLength) {
  EXPECT_EQ(compare(Ints({1, 2}), Ints({1, 2, 0})), -1);
  EXPECT_EQ(compare(Ints({1, 3}), Ints({1, 2, 9})), 1);
  EXPECT_EQ(compare(Ints({}), Ints({})), 0);
  EXPECT_EQ(compare(Array(), Array()), 0);

  Array unordered(heap_, ext_heap_, TypeOf("dynamic_ref"));
  unordered.resize(2);
  EXPECT_EQ(compare(unordered, Array(unordered)), 0);
}

TEST_F(Arrays, AreStoredAsCountAndElements) {
  // A four-byte count of 2, then the string "a" after its length of 1, then an empty string, which
  // is a length of 0 alone.
  const std::string bytes = Hex("02 00 00 00  01 00 00 00 61  00 00 00 00");
  const HeapObject texts = Make(ArrayOf(TypeOf("string")));
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    EXPECT_THROW(Load(texts.get(), bytes.substr(0, cut)), read_failed);
  }
  Load(texts.get(), bytes);
  EXPECT_THAT(texts.get().as<Array>().elements<rux::string>(), ElementsAre("a", ""));

  // The count says 10 but only four bytes follow; the array must refuse them and keep what it
  // held.
  EXPECT_THAT([&] { Load(texts.get(), Hex("0A 00 00 00 00 00 00 00")); }, test::ThrowsAt<read_failed>(397));
  EXPECT_EQ(Saved(texts.get()), bytes);

  Load(texts.get(), Hex("00 00 00 00"));
  EXPECT_EQ(Saved(texts.get()), Hex("00 00 00 00"));
}

}  // namespace
}  // namespace torvek
