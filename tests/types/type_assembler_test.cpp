/*
 * Checks how an assembler turns named items into a type with offsets, a size and an alignment.
 * Names resolve through an owner namespace or through the type's own arguments. A handle taken
 * from the assembler shows its later work too, so a test can take it first, lay the type out
 * afterwards and compare at the end.
 */
#include "rux/torvek/type_assembler.h"

#include <vector>

#include "types/type_tree.h"

namespace torvek {
namespace {

using testing::ElementsAre;
using TypeAssembly = test::TypeTree;

std::vector<std::uint64_t> OffsetsOf(Type type) {
  std::vector<std::uint64_t> offsets;
  for (const TypeItem item : type.items()) offsets.push_back(item.offset());
  return offsets;
}

TEST_F(TypeAssembly, ItemsAreAlignedAndTheEndIsNotPadded) {
  const Type padded = Composite({TypeOf("bool"), TypeOf("double")});
  EXPECT_THAT(OffsetsOf(padded), ElementsAre(0, 8));
  EXPECT_EQ(padded.size(), 16u);

  const Type tight = Composite({TypeOf("double"), TypeOf("bool")});
  EXPECT_EQ(tight.size(), 9u);
  EXPECT_EQ(tight.alignment(), 8u);
  EXPECT_TRUE(tight.isPod());

  const Type nested = Composite({tight, TypeOf("short"), TypeOf("string")});
  // The nested type fills bytes 0 to 8, so the short goes to 10, the next even offset, and ends at
  // 12; the string then moves up to 16.
  EXPECT_THAT(OffsetsOf(nested), ElementsAre(0, 10, 16));
  EXPECT_FALSE(nested.isPod());
  EXPECT_EQ(Composite({}).size(), 0u);
}

TEST_F(TypeAssembly, LayoutCanBeRetriedUntilAllNamesResolve) {
  TypeAssembler assembler;
  assembler.addItem("flag", "bool", TypeOf("bool"))
      .addItem("value", "double", Type())
      .addItem("next", "late", Type());
  const Type type = assembler.current();
  EXPECT_THAT(OffsetsOf(type), ElementsAre(0, kUnknownSize, kUnknownSize));
  assembler.layout();
  EXPECT_FALSE(type.isLaidOut());
  // An owner alone is not enough: "late" is not in the root yet, and one missing name keeps the
  // type from being laid out.
  assembler.setOwner(root_).layout();
  EXPECT_FALSE(type.isLaidOut());

  TypeAssembler().setName("late").addItem("n", "int", TypeOf("int")).adoptBy(root_);
  assembler.setName("done").layout().adopt();
  EXPECT_EQ(TypeOf("done"), type);
  EXPECT_THAT(OffsetsOf(type), ElementsAre(0, 8, 16));
  EXPECT_EQ(type.size(), 20u);
  EXPECT_EQ(assembler.current().itemCount(), 0u);
}

TEST_F(TypeAssembly, ItemsCanNameArgumentsWithoutAnOwner) {
  TypeAssembler assembler;
  assembler.addArg("list", "", ArrayOf(TypeOf("short")));
  // "list" finds the argument itself and "list.value_type" the argument's own argument, so no
  // namespace is needed.
  assembler.addItem("all", "list", Type()).addItem("first", "list.value_type", Type()).layout();
  EXPECT_EQ(assembler.current().findItem("first").type(), TypeOf("short"));
  EXPECT_EQ(assembler.current().size(), 10u);
}

TEST_F(TypeAssembly, BasesComeFirstEvenIfAddedLate) {
  TypeAssembler assembler;
  assembler.addItem("flag", "bool", TypeOf("bool")).addBase("double", TypeOf("double")).layout();
  const Type type = assembler.current();
  EXPECT_THAT(OffsetsOf(type), ElementsAre(0, 8));
  EXPECT_EQ(type.item(0).kind(), ItemKind::kBase);
  EXPECT_EQ(type.findItem("flag").index(), 1u);
  EXPECT_FALSE(type.findItem(""));
}

TEST_F(TypeAssembly, CopiesKeepTheirFirstModelAndRebindInPlace) {
  const Type ints = ArrayOf(TypeOf("int"));
  EXPECT_TRUE(ints.isDefined());
  EXPECT_FALSE(TypeOf("array").hasModel());

  TypeAssembler assembler;
  // The unbound type replaces value_type in place: the copy still has one argument but is no
  // longer defined, while the source keeps its binding.
  const Type copy = assembler.setName("~copy").copyFrom(ints).addArg("value_type", "", Type()).current();
  // The model is where the chain of copies began, since ints was itself copied from "array".
  EXPECT_EQ(copy.model(), TypeOf("array"));
  EXPECT_EQ(copy.modelName(), "array");
  EXPECT_EQ(copy.fullName(), "~copy");
  EXPECT_TRUE(copy.isUnnamed());
  EXPECT_THAT(test::NamesOf(copy.args()), ElementsAre("value_type"));
  EXPECT_FALSE(copy.isDefined());
  EXPECT_TRUE(ints.findArg("value_type").isBound());
}

}  // namespace
}  // namespace torvek
