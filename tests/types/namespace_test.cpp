/*
 * Checks how names are found, created, listed and moved in a tree of namespaces. A relative path
 * is settled by the nearest enclosing namespace that knows its first name, and the search does not
 * move further out if the rest of the path then fails; a leading dot starts at the root. The path
 * tables give a start, a path and the full name expected, or "nothing".
 */
#include "rux/torvek/namespace.h"

#include <string>

#include "helpers/throws.h"
#include "rux/torvek/namespace_assembler.h"
#include "rux/torvek/type_alias_assembler.h"
#include "types/type_tree.h"

namespace torvek {
namespace {

using test::NamesOf;
using test::ThrowsAt;
using testing::ElementsAre;

class Namespaces : public test::TypeTree {
 protected:
  // CreateNamespacePath returns the namespace it was called on, not the one it made, so the new
  // one has to be looked up.
  Namespace Create(std::string_view path) const {
    return root_.CreateNamespacePath(path, '.').locateNamespace(path);
  }
};

struct PathCase {
  const char* from;
  const char* path;
  const char* found;
};

template <class Found>
std::string FullNameOf(Found found) {
  return found ? std::string(found.fullName()) : "nothing";
}

// The name is a pointer and is followed only when the pair holds an object.
std::string NameOf(NameValuePair pair) { return pair ? std::string(*pair.name) : "nothing"; }

TEST_F(Namespaces, TypePathsStopAtTheNearestMeaningOfTheirFirstName) {
  Create("shadow.int");
  Create("shadow.below");
  // Called for its effect: it leaves bool_array and bool_array_array in the tree for the last rows
  // below.
  ArrayOf(ArrayOf(TypeOf("bool")));
  const Namespace own = Create("a.own");
  TypeAssembler type;
  TypeAliasAssembler alias;
  // The name x goes to both a type and an alias, and the row for x shows that the type wins. The
  // alias double gets no type, yet it still hides .sys.double.
  own.adopt(type.setName("x"))
      .adopt(alias.setName("x").setType(TypeOf("int")))
      .adopt(alias.setName("double"));

  // From "shadow.below" the namespace shadow.int ends the search for "int" although it is no type,
  // so .sys.int is not reached.
  constexpr PathCase kCases[] = {
      {"a.own", ".sys.int", ".sys.int"},
      {"a.own", "int", ".sys.int"},
      {"a.own", "sys.int", ".sys.int"},
      {"a.own", "x", ".a.own.x"},
      {"a.own", "double", "nothing"},
      {"a.own", ".double", ".sys.double"},
      {"shadow.below", "int", "nothing"},
      {".", "", "nothing"},
      {".", ".", "nothing"},
      {".", ".sys", "nothing"},
      {".", "sys.nosuch", "nothing"},
      {".", "nosuch", "nothing"},
      {".", "int.", "nothing"},
      {".", ".sys.array.value_type", "nothing"},
      {"a", "bool_array_array.value_type.value_type", ".sys.bool"},
      {"a", "bool_array.nosuch", "nothing"},
  };
  for (const PathCase& row : kCases) {
    EXPECT_EQ(FullNameOf(root_.locateNamespace(row.from).ResolveTypePath(row.path)), row.found) << row.path;
  }
}

TEST_F(Namespaces, NamespacePathsStopAtTheNearestChildOfTheirFirstName) {
  for (const char* path : {"a.b", "p.a", "p.n"}) Create(path);
  // From p.n the first name a means p.a, which has no b, so "a.b" fails even though .a.b exists.
  constexpr PathCase kCases[] = {
      {"p.n", "", ".p.n"},       {"p.n", ".", "."},           {"p.n", "sys", ".sys"},
      {"p.n", "a", ".p.a"},      {"p.n", "a.b", "nothing"},   {"p.n", ".a.b", ".a.b"},
      {"p", "sys.", "nothing"},  {"p", ".nosuch", "nothing"}, {"p", "nosuch", "nothing"},
      {"p", ".a..b", "nothing"},
  };
  for (const PathCase& row : kCases) {
    EXPECT_EQ(FullNameOf(root_.locateNamespace(row.from).locateNamespace(row.path)), row.found) << row.path;
  }
}

TEST_F(Namespaces, CreatingAPathKeepsWhatItMadeBeforeAnEmptyName) {
  const Namespace top = Create("top");
  // Here the very first name is empty, so nothing is made before the throw; in the next call v1.0
  // is made first and stays.
  EXPECT_THAT([&] { top.CreateNamespacePath("/x", '/'); }, ThrowsAt<invalid_namespace_path>(344));
  EXPECT_TRUE(top.empty());
  EXPECT_THAT([&] { top.CreateNamespacePath("v1.0//b", '/'); },
              ThrowsAt<invalid_namespace_path>(344, "path contains empty name.v1.0//b"));
  const Namespace made = top.findChild("v1.0");
  EXPECT_EQ(top.CreateNamespacePath("v1.0/b", '/'), top);
  EXPECT_THAT(NamesOf(made.children()), ElementsAre("b"));
}

TEST_F(Namespaces, ObjectsAreListedAndWalkedInSignedByteOrder) {
  const Namespace space = Create("space");
  EXPECT_FALSE(space.firstObject() || space.lastObject());
  for (const char* name : {"b", "\xE9", "ab", "a", "B"}) holder_.createObject(TypeOf("int"), space, name);
  EXPECT_FALSE(space.empty());
  EXPECT_EQ(space.objectCount(), 5u);

  std::vector<std::string> names;
  for (const NameValuePair& entry : space.objects()) names.push_back(NameOf(entry));
  EXPECT_THAT(names, ElementsAre("\xE9", "B", "a", "ab", "b"));
  EXPECT_EQ(NameOf(*--space.objects().end()), "b");

  // The name asked about need not exist: after "C" comes "a", and before "aa" comes "a" as well.
  EXPECT_THAT((std::vector{NameOf(space.firstObject()), NameOf(space.objectAfter("C")),
                           NameOf(space.objectAfter("a")), NameOf(space.objectAfter("b"))}),
              ElementsAre("\xE9", "a", "ab", "nothing"));
  EXPECT_THAT((std::vector{NameOf(space.lastObject()), NameOf(space.objectBefore("ab")),
                           NameOf(space.objectBefore("aa")), NameOf(space.objectBefore("\xE9"))}),
              ElementsAre("b", "a", "a", "nothing"));
}

TEST_F(Namespaces, AMergeMovesEverythingOrNothing) {
  const Namespace target = Create("target");
  holder_.createObject(TypeOf("int"), target, "value");
  NamespaceAssembler assembler;
  const Namespace source = assembler.current();
  // A type, a child and an alias may share the name x within one namespace; it is the object
  // "value" that collides with the target.
  const Type type = TypeAssembler().setName("x").adoptBy(source);
  const Namespace child = NamespaceAssembler().setName("x").setParent(source).adopt();
  const TypeAlias alias = TypeAliasAssembler().setName("x").setParent(source).adopt();
  const Object object = holder_.createObject(TypeOf("int"), source, "value");

  EXPECT_THAT([&] { assembler.MergeNamespace(target); },
              ThrowsAt<conflict_namespace_child_name>(404, "name existed in target namesapcevalue"));
  EXPECT_FALSE(target.findType("x"));
  EXPECT_EQ(source.findType("x").owner(), source);

  holder_.removeObject(target, "value");
  assembler.MergeNamespace(target);
  EXPECT_TRUE(source.empty());
  EXPECT_THAT((std::vector{type.owner(), child.parent(), alias.parent()}), testing::Each(target));
  // The child namespace x hides the type of the same name from a path, while findTypeOrAlias still
  // finds it.
  EXPECT_EQ(target.ResolveTypePath("x"), Type());
  EXPECT_EQ(target.findTypeOrAlias("x"), type);
  // The same address shows that the object was moved over and not copied.
  EXPECT_EQ(target.findObject("value").value.data(), object.data());
}

}  // namespace
}  // namespace torvek
