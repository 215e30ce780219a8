#pragma once

#include <cstdint>

#include "quorvane/platform/assets/bounds.h"
#include "quorvane/platform/assets/choice_list.h"
#include "quorvane/platform/assets/property.h"
#include "quorvane/platform/assets/property_value_type.h"
#include "quorvane/platform/core/export.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::assets {

/// The value of a property: one element, the components of a vector or matrix, or a list. `GetType` tells the
/// interface that it can be cast to. It is part of its property.
///
/// Unless it says otherwise, an operation that is given an `index` of `GetDimension` or more reports "Invalid
/// dimension", answers zero or false, and leaves the value and its out arguments alone. A `Set` never clamps
/// or rounds: it keeps the old value and answers false, or stores the new one, tells the asset's observers if
/// the property is `Public`, and answers true.
class CALYXON_API IPropertyTable::IProperty::IValue {
 public:
  /// The number of elements.
  virtual std::uint64_t GetDimension() const = 0;

  /// Resizes a list; new elements are zero or empty, and no observer is told. False, with nothing changed,
  /// for a value that is no list, for more than 0xFFFFFFFF elements and when memory runs out.
  virtual bool SetDimension(std::uint64_t count) = 0;

  /// The same as the property's `GetType`.
  virtual PropertyValueType GetType() const = 0;

  /// The unit code of a scalar with a unit; 0 for every other value.
  virtual std::uint32_t GetUnits() const = 0;

  /// Changes the unit code without converting the number or telling an observer. False for a value without a
  /// unit; a `Distance` reports "Unsupported unit type" and answers false for anything but a unit of length.
  virtual bool SetUnits(std::uint32_t units) = 0;

  /// Whether `other` is of exactly the same kind and holds the same elements, without tolerance; false for
  /// null. Choices also need equal choice lists. Any two references are equal, and so are any two textures.
  virtual bool IsEqual(const IValue* other) const = 0;

 protected:
  virtual ~IValue() = default;
};

/// True or false.
class CALYXON_API IPropertyTable::IProperty::IBooleanValue : public IValue {
 public:
  /// The element at `index`.
  virtual bool Get(std::uint64_t index) const = 0;
  /// Stores the element at `index`.
  virtual bool Set(bool value, std::uint64_t index) = 0;
};

/// An integer or a list of them.
class CALYXON_API IPropertyTable::IProperty::IIntegerValue : public IValue {
 public:
  /// The element at `index`.
  virtual std::int32_t Get(std::uint64_t index) const = 0;
  /// Stores the element at `index`. Outside the bounds: reports "Value out of range" and answers false.
  virtual bool Set(std::int32_t value, std::uint64_t index) = 0;
  /// The bounds, which the property keeps; null if it has none.
  virtual IBounds* GetBounds() const = 0;
};

/// The value of a choice, or a list of them. `Set` ignores the bounds; it refuses, without a report, a number
/// that no choice has.
class CALYXON_API IPropertyTable::IProperty::IChoiceListValue : public IIntegerValue {
 public:
  /// The choices, which the property keeps; null if it has none.
  virtual IChoiceList* GetChoiceList() const = 0;
};

/// A real number with or without a unit, a list of them, or the components of a vector or a 4 x 4 matrix.
class CALYXON_API IPropertyTable::IProperty::IScalarValue : public IValue {
 public:
  /// The element at `index`.
  virtual double Get(std::uint64_t index) const = 0;
  /// Stores the element at `index`. Outside the bounds: reports "Value out of range" and answers false.
  /// Vectors and matrices ignore their bounds.
  virtual bool Set(double value, std::uint64_t index) = 0;
  /// The bounds, which the property keeps; null if it has none.
  virtual IBounds* GetBounds() const = 0;
};

/// A colour or a list of them.
class CALYXON_API IPropertyTable::IProperty::IColorValue : public IValue {
 public:
  /// Whether alpha is kept. If not, `Get` gives 1 for it and `Set` ignores it.
  virtual bool HasAlpha() const = 0;
  /// The channels of the colour at `index`.
  virtual void Get(double& r, double& g, double& b, double& a, std::uint64_t index) const = 0;
  /// Stores the colour at `index`. A single colour reports "Value out of range" and answers false unless its
  /// channels lie in [0, 1]; a list takes any.
  virtual bool Set(double r, double g, double b, double a, std::uint64_t index) = 0;
};

/// A text or a list of them.
class CALYXON_API IPropertyTable::IProperty::IStringValue : public IValue {
 public:
  /// Sets `text` to the element at `index`, as it is stored.
  virtual void Get(core::string::IString& text, std::uint64_t index) const = 0;
  /// Stores the element at `index`. Any text is accepted.
  virtual bool Set(const core::string::IString& text, std::uint64_t index) = 0;
  /// As `Get`, but the text of a `Local` property is translated into `locale` if a library has a message for
  /// it. Throws if a message file is malformed.
  virtual void GetLocalized(core::string::IString& text, const core::string::IString& locale,
                            std::uint64_t index) const = 0;
};

/// A date and time as text, whose form is not checked.
class CALYXON_API IPropertyTable::IProperty::IDateTimeValue : public IStringValue {};

/// A UUID as text, whose form is not checked.
class CALYXON_API IPropertyTable::IProperty::IUuidValue : public IStringValue {};

/// A URI or path, or a list of them.
class CALYXON_API IPropertyTable::IProperty::IUriValue : public IStringValue {
 public:
  /// The kind of a path that lies in no numbered texture set.
  static constexpr std::uint32_t kNoPathKind = 4;

  /// Sets `kind` to the texture set, 0 to 3, that the path at `index` lies in; if none, to `kNoPathKind`, and
  /// answers false.
  virtual bool GetPathKind(std::uint32_t& kind, std::uint64_t index) const = 0;
};

/// The paths of one texture image, one for each texture set that has it. `GetPathKind` gives `kNoPathKind`
/// for a refused index too.
class CALYXON_API IPropertyTable::IProperty::ITextureURIValue : public IUriValue {
 public:
  /// Whether there are paths, and all name one file in the folders of the installed texture library. The
  /// files themselves are not looked for.
  virtual bool Resolve() const = 0;
  /// Sets `name` to that file's name; false, with `name` untouched, unless `Resolve` is true.
  virtual bool GetFileName(core::string::IString& name) const = 0;
  /// Replaces the paths by those at which the texture library has a file of that name, or else by the bare
  /// name. No observer is told. The library is searched once for each name in the life of the process.
  virtual void SetFileName(const core::string::IString& name) = 0;
};

/// A block of bytes.
class CALYXON_API IPropertyTable::IProperty::IBinaryValue : public IValue {
 public:
  /// The number of bytes. `index` is ignored.
  virtual std::uint64_t GetSize(std::uint64_t index) const = 0;
  /// The bytes, valid until the next `Set`; null if there are none. `index` is ignored.
  virtual const void* GetData(std::uint64_t index) const = 0;
  /// Stores a copy of the bytes; no observer is told. False, with nothing changed, for null with a size, for
  /// more than 0xFFFFFFFF bytes and when memory runs out.
  virtual bool Set(const void* bytes, std::uint64_t size, std::uint64_t index) = 0;
};

/// The value of a property that is there only for the assets connected to it.
class CALYXON_API IPropertyTable::IProperty::IReferenceValue : public IValue {};

/// The value of a property that is there only for the textures connected to it.
class CALYXON_API IPropertyTable::IProperty::ITextureValue : public IReferenceValue {};

/// A value that is stored and compared, but cannot be read or set.
class CALYXON_API IPropertyTable::IProperty::IUnSpecifiedValue : public IValue {};

}  // namespace quorvane::platform::assets
