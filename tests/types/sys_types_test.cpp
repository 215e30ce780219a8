/*
 * Checks the built-in types that RegisterSysTypes places under .sys, each with an alias of the
 * same name at the root. Sizes, start values, stored bytes and order are compared with values
 * written out here. ExpectEncoding takes a value through saving, loading and assigning, and
 * ExpectOrder compares a pair both ways round. The full list of names is compared too, so a type
 * added under .sys needs a row in kLayouts.
 */
#include "rux/torvek/sys_types.h"

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "helpers/bytes.h"
#include "helpers/throws.h"
#include "types/type_tree.h"

namespace torvek {
namespace {

using rux::archive::read_failed;
using test::Hex;
using test::ThrowsAt;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

class SysTypes : public test::TypeTree {
 protected:
  template <class T>
  void ExpectEncoding(const char* type, const T& value, const std::string& bytes) {
    SCOPED_TRACE(type);
    const HeapObject original = Make(type, value);
    EXPECT_EQ(Saved(original.get()), bytes);

    const HeapObject loaded = Make(TypeOf(type));
    // Every shorter prefix must fail, and the same object must still load properly afterwards. A
    // type that stores nothing has no cut to try.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
      EXPECT_THROW(Load(loaded.get(), bytes.substr(0, cut)), read_failed) << cut;
    }
    // The extra text must stay unread: the load ends where the value ends and returns its length.
    EXPECT_EQ(Load(loaded.get(), bytes + "rest"), bytes.size());

    const HeapObject copy = Make(TypeOf(type));
    copy.get().assign(loaded.get());
    EXPECT_EQ(Saved(copy.get()), bytes);
  }

  // The swapped pair has to give the negated result, so an order of 0 must hold both ways.
  template <class T>
  void ExpectOrder(const char* type, const T& a, const T& b, int order) {
    SCOPED_TRACE(type);
    EXPECT_EQ(CompareObjects(Make(type, a).get(), Make(type, b).get()), order);
    EXPECT_EQ(CompareObjects(Make(type, b).get(), Make(type, a).get()), -order);
  }

  // The text from Hex lasts only until the end of this expression, so the buffer needs its own
  // copy of the bytes.
  static rux::buffer Bytes(const char* digits) { return rux::buffer(rux::as_bytes(Hex(digits))); }
};

TEST_F(SysTypes, HaveTheirLayoutsAndAliases) {
  // These are sizes in memory, which may exceed the stored form: units_value takes 16 bytes here
  // and 12 in a stream.
  const struct {
    std::vector<std::string> names;
    std::uint64_t size, alignment;
    bool pod;
  } kLayouts[] = {
      {{"bool", "int8", "uint8", "byte"}, 1, 1, true},
      {{"short", "ushort", "int16", "uint16"}, 2, 2, true},
      {{"int", "uint", "long", "ulong", "int32", "uint32", "float"}, 4, 4, true},
      {{"longlong", "ulonglong", "int64", "uint64", "double", "pointer", "ref"}, 8, 8, true},
      {{"units_value"}, 16, 8, true},
      {{"color3", "vector3"}, 24, 8, true},
      {{"color4", "vector4"}, 32, 8, true},
      {{"matrix44"}, 128, 8, true},
      {{"type", "array"}, 8, 8, false},
      {{"string", "dynamic_ref"}, 16, 8, false},
      {{"byte_buffer"}, 32, 8, false},
  };
  std::vector<std::string> all;
  for (const auto& row : kLayouts) {
    for (const std::string& name : row.names) {
      SCOPED_TRACE(name);
      const Type type = TypeOf(".sys." + name);
      ASSERT_TRUE(type);
      EXPECT_EQ(std::tuple(type.size(), type.alignment(), type.isPod()),
                std::tuple(row.size, row.alignment, row.pod));
      // ref and array can be looked up by name but do not count as defined.
      EXPECT_EQ(type.isDefined(), name != "ref" && name != "array");
      EXPECT_EQ(root_.findAlias(name).type(), type);
      EXPECT_EQ(root_.findAlias(name).typeName(), ".sys." + name);
      all.push_back(name);
    }
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(test::NamesOf(root_.aliases()), all);
  EXPECT_EQ(test::NamesOf(root_.findChild("sys").types()), all);
}

TEST_F(SysTypes, ASecondRegistrationChangesNothing) {
  const Type before = TypeOf("double");
  RegisterSysTypes(holder_);
  EXPECT_EQ(TypeOf("double"), before);
  EXPECT_EQ(TypeOf(".sys.double"), before);
}

TEST_F(SysTypes, SynonymsShareANativeTypeButNotARecord) {
  const HeapObject value = Make<std::int32_t>("int", 7);
  // int and int32 are two types over one native type, while long has a native type of its own.
  EXPECT_TRUE(IsNativeType<std::int32_t>(TypeOf("int32")));
  EXPECT_FALSE(IsNativeType<std::int32_t>(TypeOf("long")));
  EXPECT_EQ(object_cast<std::uint32_t>(value.get()), nullptr);
  EXPECT_EQ(object_cast<std::int32_t>(Object()), nullptr);

  const HeapObject synonym = Make<std::int32_t>("int32", 1);
  // A shared native type is not enough for an assignment: the types themselves must be the same,
  // and a refused source leaves the 1 in place.
  EXPECT_FALSE(synonym.get().tryAssign(value.get()));
  EXPECT_FALSE(synonym.get().tryAssign(Object()));
  EXPECT_EQ(synonym.get().as<std::int32_t>(), 1);
  EXPECT_TRUE(value.get().tryAssign(Make<std::int32_t>("int", 9).get()));
  EXPECT_EQ(value.get().as<std::int32_t>(), 9);
}

TEST_F(SysTypes, ValuesStartAsZeroOrEmpty) {
  for (const Type type : root_.findChild("sys").types()) {
    if (!type.isPod()) continue;
    const HeapObject value = Make(type);
    // The comparison covers the whole size, so padding has to be zero as well, as in units_value
    // with its 4 spare bytes.
    EXPECT_EQ(std::string(static_cast<const char*>(value.get().data()), type.size()),
              std::string(type.size(), '\0'))
        << type.name();
  }
  EXPECT_FALSE(Make(TypeOf("type")).get().as<Type>());
  EXPECT_EQ(Make(TypeOf("string")).get().as<rux::string>().get_heap(), rux::get_default_heap());
  EXPECT_EQ(Make(TypeOf("byte_buffer")).get().as<rux::buffer>().get_heap(), rux::get_default_heap());
}

TEST_F(SysTypes, AreStoredWithExactBytesAndRefuseCutStreams) {
  const std::string one = Hex("00 00 00 00 00 00 F0 3F");
  const std::string two = Hex("00 00 00 00 00 00 00 40");
  const std::string zero(8, '\0');
  ExpectEncoding("bool", true, Hex("01"));
  ExpectEncoding<std::int8_t>("int8", -2, Hex("FE"));
  ExpectEncoding<std::uint8_t>("byte", 200, Hex("C8"));
  ExpectEncoding<std::int16_t>("short", -2, Hex("FE FF"));
  ExpectEncoding<std::uint16_t>("ushort", 258, Hex("02 01"));
  ExpectEncoding<std::int32_t>("int", -2, Hex("FE FF FF FF"));
  ExpectEncoding<std::uint32_t>("uint", 258, Hex("02 01 00 00"));
  ExpectEncoding("long", Long{-2}, Hex("FE FF FF FF"));
  ExpectEncoding("ulong", ULong{258}, Hex("02 01 00 00"));
  ExpectEncoding<std::int64_t>("longlong", -2, Hex("FE FF FF FF FF FF FF FF"));
  ExpectEncoding<std::uint64_t>("ulonglong", 258, Hex("02 01 00 00 00 00 00 00"));
  ExpectEncoding("float", 1.5F, Hex("00 00 C0 3F"));
  ExpectEncoding("double", 1.0, one);
  ExpectEncoding("pointer", reinterpret_cast<void*>(0x1234), Hex("34 12 00 00 00 00 00 00"));
  // A type writes nothing to the stream, so a load cannot bring the value back.
  ExpectEncoding("type", TypeOf("int"), "");
  ExpectEncoding("string", rux::string("abc"), Hex("03 00 00 00 61 62 63"));
  ExpectEncoding("color3", Color3{{1, 2, 0}}, one + two + zero);
  ExpectEncoding("color4", Color4{{1, 2, 0, 1}}, one + two + zero + one);
  ExpectEncoding("vector3", Vector3{{0, 1, 2}}, zero + one + two);
  ExpectEncoding("vector4", Vector4{{0, 1, 2, 2}}, zero + one + two + two);
  // The 14 entries not given are 0.0 and fill 14 * 8 = 112 bytes.
  ExpectEncoding("matrix44", Matrix44{{1, 2}}, one + two + std::string(112, '\0'));
  ExpectEncoding("units_value", UnitsValue{5, 1.5}, Hex("05 00 00 00  00 00 00 00 00 00 F8 3F"));
  ExpectEncoding("byte_buffer", Bytes(""), Hex("00 00 00 00"));
  ExpectEncoding("byte_buffer", Bytes("41 00 43"), Hex("03 00 00 00 41 00 43"));
}

TEST_F(SysTypes, AnyByteButZeroLoadsAsTrue) {
  const HeapObject flag = Make(TypeOf("bool"));
  // Loading turns FE into a proper true, which is saved as 01 and not as the byte that was read.
  Load(flag.get(), Hex("FE"));
  EXPECT_EQ(Saved(flag.get()), Hex("01"));
}

TEST_F(SysTypes, ABufferLongerThanItsStreamIsRefusedUnchanged) {
  const HeapObject bytes = Make("byte_buffer", Bytes("07"));
  // The length says 10 and only four bytes follow, so the load has to fail before it touches the
  // old content.
  EXPECT_THAT([&] { Load(bytes.get(), Hex("0A 00 00 00 01 02 03 04")); }, ThrowsAt<read_failed>(288));
  EXPECT_EQ(Saved(bytes.get()), Hex("01 00 00 00 07"));
}

TEST_F(SysTypes, CompareInTheirOwnOrders) {
  ExpectOrder("bool", false, true, -1);
  ExpectOrder<std::int8_t>("int8", -1, 1, -1);
  ExpectOrder("long", Long{-1}, Long{1}, -1);
  // Read as signed, 0xFFFFFFFF would be -1 and come first.
  ExpectOrder("ulong", ULong{0xFFFFFFFF}, ULong{1}, 1);
  ExpectOrder("double", 1.0, kNaN, 0);
  ExpectOrder("type", Type(), TypeOf("int"), -1);
  ExpectOrder<rux::string>("string", "ab", "abc", -1);
  ExpectOrder<rux::string>("string", "\xE9", "a", -1);
  // Buffers compare their bytes as unsigned, unlike the string above: E9 is 233 and beats 61,
  // whatever the lengths.
  ExpectOrder("byte_buffer", Bytes("E9"), Bytes("61 00"), 1);
  ExpectOrder("byte_buffer", Bytes("01 02"), Bytes("01 02 00"), -1);
  ExpectOrder("color3", Color3{{1, 2, 3}}, Color3{{1, 2, 4}}, -1);
  // In the colors a pair that gives no clear result ends the comparison with 0: the 5 and 0 after
  // the NaN are not looked at, nor are the 1 and 2 after the two infinities below.
  ExpectOrder("color3", Color3{{0, kNaN, 5}}, Color3{{0, 1, 0}}, 0);
  ExpectOrder("color4", Color4{{kInfinity, 1}}, Color4{{kInfinity, 2}}, 0);
  // The vectors and the matrix pass over a NaN and go on, so here 5 against 4 decides.
  ExpectOrder("vector3", Vector3{{1, kNaN, 5}}, Vector3{{1, 0, 4}}, 1);
  ExpectOrder("vector4", Vector4{{kNaN, 1}}, Vector4{{0, 2}}, -1);
  ExpectOrder("matrix44", Matrix44{{kNaN, 1}}, Matrix44{{0, 2}}, -1);
  ExpectOrder("units_value", UnitsValue{2, 1.0}, UnitsValue{1, 1.0}, 1);
  // The double counts first, so 0.5 against 1.0 decides and the 9 is not looked at; the whole
  // number only breaks a tie, as in the row above.
  ExpectOrder("units_value", UnitsValue{9, 0.5}, UnitsValue{1, 1.0}, -1);
  // The NaN settles nothing, so the whole numbers decide, and as signed ones: 0xFFFFFFFF counts as
  // -1 and is less than 1.
  ExpectOrder("units_value", UnitsValue{0xFFFFFFFF, kNaN}, UnitsValue{1, 1.0}, -1);
}

}  // namespace
}  // namespace torvek
