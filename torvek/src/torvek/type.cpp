/*
 * Answers questions about a type from its stored record: its dotted path, its items and its
 * arguments. Lookups are linear and give an empty handle when nothing matches.
 */
#include "rux/torvek/type.h"

#include "rux/torvek/listing.h"
#include "rux/torvek/namespace.h"

namespace torvek {
namespace {

TypeItem ItemHandle(const TypeItemImp& item) { return TypeItem(&item); }
TypeArg ArgHandle(const TypeArgImp& argument) { return TypeArg(&argument); }

}  // namespace

// The test for an empty name must come first, as name()[0] needs a character.
bool Type::isUnnamed() const { return name().empty() || name()[0] == '~'; }

Namespace Type::owner() const { return Namespace(imp()->owner); }

rux::string Type::fullName() const {
  rux::string path = name();
  // Walks outwards and puts each owner in front, "int" becoming "sys.int"; an owner with an empty
  // name still adds its dot.
  for (Namespace space = owner(); space; space = space.parent()) path = space.name() + "." + path;
  return path;
}

rux::range<TypeItem> Type::items() const { return Listing<ItemHandle>(imp()->items); }

TypeItem Type::findItem(std::string_view name) const {
  for (std::uint64_t index = baseCount(); index < itemCount(); ++index) {
    if (item(index).name() == name) return item(index);
  }
  return {};
}

rux::range<TypeArg> Type::args() const { return Listing<ArgHandle>(imp()->args); }

TypeArg Type::findArg(std::string_view name) const {
  for (const TypeArgImp& argument : imp()->args) {
    if (argument.name == name) return TypeArg(&argument);
  }
  return {};
}

}  // namespace torvek
