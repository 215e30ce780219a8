#pragma once

#include <cstdint>
#include <forward_list>
#include <vector>

#include "rux/common/string.h"
#include "rux/torvek/array_imp.h"

namespace torvek {

class TypeMethods;
struct NamespaceImp;

/// The size of a type that is not laid out, and the offset of an item that is not placed.
inline constexpr std::uint64_t kUnknownSize = ~std::uint64_t{0};

enum class ItemKind : std::uint32_t { kMember, kBase };

struct TypeItemImp {
  rux::string name;       ///< Empty for a base.
  rux::string type_name;  ///< The path that layout resolves while `type` is null.
  ItemKind kind = ItemKind::kMember;
  const TypeImp* type = nullptr;
  std::uint64_t offset = kUnknownSize;
  std::uint64_t index = 0;
};

struct TypeArgImp {
  rux::string name;
  rux::string type_name;
  const TypeImp* type = nullptr;  ///< Null while unbound.
};

/// The record behind a Type. A TypeAssembler fills it; once a namespace owns it, it does not change.
struct TypeImp {
  /// Copies the description of `source`, which becomes the model unless it has one itself. The destination
  /// keeps its name and owner.
  static void copyFrom(const TypeImp& source, TypeImp& destination);

  std::vector<TypeItemImp> items;  ///< The bases, then the members.
  std::vector<TypeArgImp> args;
  rux::string name;
  rux::string model_name;
  const TypeImp* model = nullptr;
  std::uint64_t size = kUnknownSize;
  std::uint64_t alignment = 0;
  std::uint64_t extra1 = 0;
  std::uint64_t extra2 = 0;
  std::uint64_t base_count = 0;
  std::uint64_t unbound_count = 0;
  bool pod = true;
  NamespaceImp* owner = nullptr;
  const TypeMethods* methods = nullptr;

  /// Lent to arrays of this type that have no capacity: one for each pair of heaps seen so far.
  mutable std::forward_list<ArrayImp> empty_arrays;
};

}  // namespace torvek
