#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "calyxon4/properties/intrusive_ptr.h"
#include "calyxon4/properties/property_context.h"
#include "calyxon4/services/string_conversions.h"
#include "quorvane/platform/assets/choice_list.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

using IChoice = IPropertyTable::IProperty::IChoice;
using IChoiceList = IPropertyTable::IProperty::IChoiceList;

class ZELKChoiceList;

class ZELKChoice final : public IChoice, public IntrusiveCounter {
 public:
  /// Whether a choice may have this name and value.
  static bool IsValid(std::string_view name, std::int32_t value) { return !name.empty() && value >= 0; }

  ZELKChoice(rux::string name, std::int32_t value, rux::string label)
      : name_(std::move(name)), label_(std::move(label)), value_(value) {}

  void GetName(IString& name) const override;
  std::int32_t GetValue() const override { return value_; }
  void GetLabel(IString& label, const IString& locale) const override;
  bool IsEqual(const IChoice* other) const override;

  const rux::string& name() const { return name_; }
  /// Untranslated.
  const rux::string& label() const { return label_; }

 private:
  friend class ZELKChoiceList;

  rux::string name_;
  rux::string label_;
  std::int32_t value_;
  const ZELKChoiceList* list_ = nullptr;  ///< The one that accepted it last, while that lives.
};

class ZELKChoiceList final : public IChoiceList, public IntrusiveCounter {
 public:
  explicit ZELKChoiceList(PropertyContext& context) : context_(&context) {}
  ~ZELKChoiceList() override;

  std::uint64_t GetCount() const override { return choices_.size(); }
  IChoice* GetChoice(std::uint64_t index) const override;
  /// Takes a reference only if it accepts: to be rid of a refused choice, hold one across the call.
  bool AddChoice(IChoice* choice) override;
  bool IsEqual(const IChoiceList* other) const override;

  /// Null if no choice has that name.
  const ZELKChoice* FindChoice(std::string_view name) const;
  bool HasValue(std::int32_t value) const { return values_.contains(value); }
  std::span<const IntrusivePtr<ZELKChoice>> choices() const { return choices_; }

  /// The name of the property that has the list; the message keys of the labels start with it.
  const rux::string& name() const { return name_; }
  void set_name(rux::string name) { name_ = std::move(name); }

  PropertyContext& context() const { return *context_; }

 private:
  rux::string name_;
  PropertyContext* context_;
  std::vector<IntrusivePtr<ZELKChoice>> choices_;
  std::map<rux::string, const ZELKChoice*, rux::name_less> by_name_;
  std::unordered_set<std::int32_t> values_;
};

}  // namespace quorvane::platform::assets
