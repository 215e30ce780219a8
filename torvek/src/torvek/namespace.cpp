/*
 * Looks up and edits the tree of namespaces, each with maps of types, children, aliases and
 * objects. Handles are thin pointers to records, and a failed lookup gives an empty handle or pair
 * instead of throwing. Path lookups first choose a starting namespace, then walk down one
 * component at a time. Additions go through the assemblers, except for objects, which are put
 * straight into their map.
 */
#include "rux/torvek/namespace.h"

#include <iterator>

#include "rux/torvek/dotted_path.h"
#include "rux/torvek/listing.h"
#include "rux/torvek/namespace_assembler.h"
#include "rux/torvek/type_alias_assembler.h"
#include "rux/torvek/type_assembler.h"

namespace torvek {
namespace {

constexpr rux::throw_site kEmptyComponent{"torvek/src/torvek/namespace", 344};

using ObjectMap = NamespaceImp::ObjectMap;

template <class RecordHandle, class Record>
RecordHandle HandleOf(const typename RecordMap<Record>::Entries::value_type& entry) {
  return RecordHandle(entry.second.get());
}

NameValuePair PairOf(const ObjectMap::value_type& entry) { return {&entry.first, entry.second}; }

NameValuePair PairAt(const ObjectMap& objects, ObjectMap::const_iterator position) {
  return position == objects.end() ? NameValuePair() : PairOf(*position);
}

// The end position is allowed and gives the last object; the first position has nothing before it.
NameValuePair PairBefore(const ObjectMap& objects, ObjectMap::const_iterator position) {
  return position == objects.begin() ? NameValuePair() : PairOf(*std::prev(position));
}

bool HasChild(Namespace space, std::string_view name) { return space.findChild(name).valid(); }

bool HasChildTypeOrAlias(Namespace space, std::string_view name) {
  return space.findChild(name) || space.findType(name) || space.findAlias(name);
}

// The namespace that a path, which is not empty, starts in. Takes the leading dot off an absolute path.
Namespace StartOf(PathCursor& path, Namespace origin, bool (*knows)(Namespace, std::string_view)) {
  // A leading dot shows up as an empty first component. Other paths start in the nearest
  // namespace, going up from origin, that knows their first component.
  if (path.peek().empty()) {
    path.take();
    return origin.root();
  }
  while (origin && !knows(origin, path.peek())) origin = origin.parent();
  // Empty if not even the root knows the name.
  return origin;
}

}  // namespace

// Built from the innermost name outwards: ".b", then ".a.b". The root alone is ".".
rux::string Namespace::fullName() const {
  if (!parent()) return ".";
  rux::string path;
  for (Namespace space = *this; space.parent(); space = space.parent()) path = "." + space.name() + path;
  return path;
}

Namespace Namespace::root() const {
  Namespace space = *this;
  while (space.parent()) space = space.parent();
  return space;
}

bool Namespace::empty() const {
  const NamespaceImp& record = *imp();
  return record.types.entries().empty() && record.children.entries().empty() &&
         record.aliases.entries().empty() && record.objects.empty();
}

Type Namespace::findType(std::string_view name) const { return Type(imp()->types.find(name)); }

Namespace Namespace::findChild(std::string_view name) const { return Namespace(imp()->children.find(name)); }

TypeAlias Namespace::findAlias(std::string_view name) const { return TypeAlias(imp()->aliases.find(name)); }

// A type hides an alias of the same name.
Type Namespace::findTypeOrAlias(std::string_view name) const {
  if (const Type type = findType(name)) return type;
  const TypeAlias alias = findAlias(name);
  return alias ? alias.type() : Type();
}

NameValuePair Namespace::findObject(std::string_view name) const {
  return PairAt(imp()->objects, imp()->objects.find(name));
}

rux::range<Type> Namespace::types() const { return Listing<HandleOf<Type, TypeImp>>(imp()->types.entries()); }

rux::range<Namespace> Namespace::children() const {
  return Listing<HandleOf<Namespace, NamespaceImp>>(imp()->children.entries());
}

rux::range<TypeAlias> Namespace::aliases() const {
  return Listing<HandleOf<TypeAlias, TypeAliasImp>>(imp()->aliases.entries());
}

rux::range<NameValuePair> Namespace::objects() const { return Listing<PairOf>(imp()->objects); }

NameValuePair Namespace::firstObject() const { return PairAt(imp()->objects, imp()->objects.begin()); }

NameValuePair Namespace::lastObject() const { return PairBefore(imp()->objects, imp()->objects.end()); }

// The name itself need not be present: with objects a and c, the one after "b" is c, and the one
// before it is a.
NameValuePair Namespace::objectAfter(std::string_view name) const {
  return PairAt(imp()->objects, imp()->objects.upper_bound(name));
}

NameValuePair Namespace::objectBefore(std::string_view name) const {
  // lower_bound gives the first name not less than this one, so the entry before it is strictly
  // smaller.
  return PairBefore(imp()->objects, imp()->objects.lower_bound(name));
}

// Only the first component is searched for upwards. From .a.b, the path "b.c" starts in .a and
// leads to .a.b.c; if c is absent the result is empty, and no higher namespace is tried.
Namespace Namespace::locateNamespace(std::string_view path) const {
  if (path.empty()) return *this;
  if (path == ".") return root();
  PathCursor rest(path);
  Namespace space = StartOf(rest, *this, HasChild);
  while (space && !rest.done()) space = space.findChild(rest.take());
  return space;
}

// A path that ends at a namespace names no type and gives an empty one.
Type Namespace::ResolveTypePath(std::string_view path) const {
  if (path.empty()) return {};
  PathCursor rest(path);
  Namespace space = StartOf(rest, *this, HasChildTypeOrAlias);
  while (space && !rest.done()) {
    const std::string_view component = rest.take();
    const Namespace child = space.findChild(component);
    // The first component that is not a child namespace has to be the type or alias; what remains
    // of the path applies to that type. A child therefore wins over a type of the same name.
    if (!child) return FollowArguments(space.findTypeOrAlias(component), rest);
    space = child;
  }
  return {};
}

// Creates just the namespaces that are missing and returns this namespace, not the innermost one,
// so calls can be chained. With '.' as separator a leading dot is refused, as it makes an empty
// component.
const Namespace& Namespace::CreateNamespacePath(std::string_view path, char separator) const {
  Namespace space = *this;
  for (PathCursor rest(path, separator); !rest.done();) {
    const std::string_view component = rest.take();
    if (component.empty()) {
      // Namespaces made for earlier components stay when this throws.
      rux::raise<invalid_namespace_path>(kEmptyComponent, "path contains empty name.", path);
    }
    const Namespace child = space.findChild(component);
    space = child ? child : NamespaceAssembler().setName(rux::string(component)).adoptBy(space);
  }
  return *this;
}

const Namespace& Namespace::adopt(NamespaceAssembler& assembler) const {
  assembler.adoptBy(*this);
  return *this;
}

const Namespace& Namespace::adopt(TypeAliasAssembler& assembler) const {
  assembler.adoptBy(*this);
  return *this;
}

const Namespace& Namespace::adopt(TypeAssembler& assembler) const {
  assembler.adoptBy(*this);
  return *this;
}

// An object already stored under the name is replaced but not destroyed; the map holds only
// handles.
void Namespace::storeObject(const rux::string& name, Object object) const {
  // Libraries are loaded in name order, for which the hint saves the search.
  imp()->objects.insert_or_assign(imp()->objects.end(), name, object);
}

// Takes the entry out without destroying the object, which is left to the caller. An unknown name
// gives an empty object.
Object Namespace::takeObject(std::string_view name) const {
  ObjectMap& entries = imp()->objects;
  const auto entry = entries.find(name);
  return entry == entries.end() ? Object() : entries.extract(entry).mapped();
}

}  // namespace torvek
