#pragma once

#include <cstdint>

#include "quorvane/platform/assets/property.h"
#include "quorvane/platform/core/export.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::assets {

/// One named value that a choice property can take.
class CALYXON_API IPropertyTable::IProperty::IChoice {
 public:
  /// A new choice. It is the caller's to delete until a list accepts it. Null if `name` is empty or `value`
  /// negative.
  static IChoice* Create(const core::string::IString& name, std::int32_t value,
                         const core::string::IString& label);

  /// Sets `name` to the choice's name.
  virtual void GetName(core::string::IString& name) const = 0;

  /// The number that a property stores for this choice.
  virtual std::int32_t GetValue() const = 0;

  /// Sets `label` to the choice's label in `locale`; to its own text if the locale is empty or has no
  /// translation, or the choice is in no list. Throws if a message file is malformed.
  virtual void GetLabel(core::string::IString& label, const core::string::IString& locale) const = 0;

  virtual ~IChoice() = default;

  /// Whether name, value and untranslated label are the same; false for null.
  virtual bool IsEqual(const IChoice* other) const = 0;
};

/// The choices of a choice property, in the order in which they were added.
class CALYXON_API IPropertyTable::IProperty::IChoiceList {
 public:
  /// A new empty list for a property that is added to a schema. It belongs to the manager, which is made if
  /// there is none, and lives as long as it does.
  static IChoiceList* Create();

  /// The number of choices.
  virtual std::uint64_t GetCount() const = 0;

  /// The choice at `index`, which the list keeps. Past the last: reports "Invalid index" and answers null.
  virtual IChoice* GetChoice(std::uint64_t index) const = 0;

  /// Appends a choice made by `IChoice::Create` and takes it over. False, with the choice still the caller's,
  /// for null and for a name or value that the list already has.
  virtual bool AddChoice(IChoice* choice) = 0;

 protected:
  virtual ~IChoiceList() = default;

 public:
  /// Whether both lists were made for properties of one name and hold equal choices in the same order; false
  /// for null.
  virtual bool IsEqual(const IChoiceList* other) const = 0;
};

}  // namespace quorvane::platform::assets
