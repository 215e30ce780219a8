/*
 * Builds a type record piece by piece while keeping its size, alignment and offsets up to date.
 * Each added base or item is placed at once through the type's methods; what can't be placed yet
 * waits for layout(), which resolves missing types by name and places everything again. adoptBy()
 * then gives the record to a namespace and readies the assembler for another type.
 */
#include "rux/torvek/type_assembler.h"

#include <algorithm>
#include <cstddef>

#include "rux/torvek/dotted_path.h"

namespace torvek {

TypeAssembler& TypeAssembler::begin(const TypeMethods* methods) {
  current_ = std::make_unique<TypeImp>();
  start(methods ? *methods : TypeMethods::composite());
  return *this;
}

TypeAssembler& TypeAssembler::setName(const rux::string& name) {
  current_->name = name;
  return *this;
}

TypeAssembler& TypeAssembler::setOwner(Namespace owner) {
  current_->owner = owner.imp();
  return *this;
}

TypeAssembler& TypeAssembler::copyFrom(Type source) {
  TypeImp::copyFrom(*source.imp(), *current_);
  state_ = State::kCopied;
  return *this;
}

TypeAssembler& TypeAssembler::addArg(const rux::string& name, const rux::string& type_name, Type type) {
  std::vector<TypeArgImp>& args = current_->args;
  const TypeArgImp argument{name, type_name, type.imp()};
  const auto known =
      std::find_if(args.begin(), args.end(), [&](const TypeArgImp& other) { return other.name == name; });
  // An argument with a known name is replaced in its old position, so the order of arguments stays
  // as first added.
  if (known == args.end()) {
    args.push_back(argument);
  } else {
    *known = argument;
  }
  // Counted anew, since a replacement may bind an argument that was unbound or the reverse.
  current_->unbound_count = static_cast<std::uint64_t>(
      std::count_if(args.begin(), args.end(), [](const TypeArgImp& other) { return !other.type; }));
  state_ = State::kArgAdded;
  return *this;
}

TypeAssembler& TypeAssembler::addBase(const rux::string& type_name, Type type) {
  std::vector<TypeItemImp>& items = current_->items;
  // Bases stay in front of the members: with two bases and three members the new base goes in at
  // 2, and the members move from 2, 3, 4 to 3, 4, 5. Their stored indexes are renumbered to match.
  const std::uint64_t position = current_->base_count;
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(position),
               {{}, type_name, ItemKind::kBase, type.imp()});
  ++current_->base_count;
  for (std::uint64_t index = position; index < items.size(); ++index) items[index].index = index;

  const bool members_must_move = items.size() > current_->base_count;
  // The members already have offsets that leave no room for the base. An unknown size keeps
  // place() from appending the base behind them and leaves the real placing to layout().
  if (members_must_move) current_->size = kUnknownSize;
  place(items[position]);
  state_ = State::kBaseAdded;
  return *this;
}

TypeAssembler& TypeAssembler::addItem(const rux::string& name, const rux::string& type_name, Type type) {
  std::vector<TypeItemImp>& items = current_->items;
  items.push_back({.name = name, .type_name = type_name, .type = type.imp(), .index = items.size()});
  place(items.back());
  state_ = State::kItemAdded;
  return *this;
}

TypeAssembler& TypeAssembler::layout() {
  state_ = State::kLaidOut;
  if (current().isLaidOut()) return *this;
  // Placing adds to the running size, so the count has to restart before the items are placed
  // again.
  store(current_->methods->layoutStart());
  for (TypeItemImp& item : current_->items) {
    if (!item.type) item.type = resolve(item.type_name).imp();
    if (!TypeItem(&item).isTypeLaidOut()) {
      // One item of unknown size makes the offsets behind it unknowable, so the whole type is
      // marked as not laid out.
      current_->size = kUnknownSize;
      break;
    }
    place(item);
  }
  return *this;
}

Type TypeAssembler::adoptBy(Namespace owner) {
  TypeImp* adopted = owner.imp()->types.adopt(current_);
  adopted->owner = owner.imp();
  // Writes through current_ straight after adoption, so a further type can be assembled even
  // without begin().
  start(TypeMethods::composite());
  return Type(adopted);
}

void TypeAssembler::start(const TypeMethods& methods) {
  current_->methods = &methods;
  store(methods.layoutStart());
  state_ = State::kBegun;
}

void TypeAssembler::store(const Layout& layout) {
  current_->size = layout.size;
  current_->alignment = layout.alignment;
  current_->pod = layout.pod;
  running_ = layout.running;
}

void TypeAssembler::place(TypeItemImp& item) {
  Layout grown{
      .size = current_->size, .running = running_, .alignment = current_->alignment, .pod = current_->pod};
  current_->methods->layoutAddItem(TypeItem(&item), grown);
  store(grown);
  // Padding goes in front of an item, so its offset is the new end less its own size. An item of
  // size 8 and alignment 8 added at size 4 grows the type to 16 and lies at 16 - 8 = 8.
  item.offset = item.type && current().isLaidOut() ? grown.size - item.type->size : kUnknownSize;
}

Type TypeAssembler::resolve(std::string_view path) const {
  const PathCursor components(path);
  if (components.done()) return {};
  // An argument wins over a namespace or type of the same name. A path that starts with the
  // separator skips the arguments and is left to the owner; without an owner the result is an
  // empty type.
  if (!path.starts_with(kPathSeparator) && current().findArg(components.peek())) {
    return FollowArguments(current(), components);
  }
  return owner() ? owner().ResolveTypePath(path) : Type();
}

}  // namespace torvek
