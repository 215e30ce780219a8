#include "calyxon4/properties/zelk_choice_list.h"

#include <algorithm>

#include "calyxon4/services/localization_manager_imp.h"
#include "calyxon4/services/report.h"
#include "rux/common/scope_exit.h"

namespace quorvane::platform::assets {

void ZELKChoice::GetName(IString& name) const { AssignRuxToIString(name_, name); }

void ZELKChoice::GetLabel(IString& label, const IString& locale) const {
  if (!list_) return AssignRuxToIString(label_, label);
  const rux::string key = list_->name() + ":" + name_;
  AssignRuxToIString(list_->context().Localization().GetLocalizedMessage(key, IStringToRux(locale), label_),
                     label);
}

bool ZELKChoice::IsEqual(const IChoice* other) const {
  const auto* choice = dynamic_cast<const ZELKChoice*>(other);
  return choice && name_ == choice->name_ && value_ == choice->value_ && label_ == choice->label_;
}

ZELKChoiceList::~ZELKChoiceList() {
  for (const IntrusivePtr<ZELKChoice>& choice : choices_) {
    if (choice->list_ == this) choice->list_ = nullptr;
  }
}

IChoice* ZELKChoiceList::GetChoice(std::uint64_t index) const {
  if (index >= choices_.size()) return Refuse("Invalid index");
  return choices_[index].get();
}

bool ZELKChoiceList::AddChoice(IChoice* choice) {
  auto* added = dynamic_cast<ZELKChoice*>(choice);
  if (!added || FindChoice(added->name()) || HasValue(added->GetValue())) return false;

  rux::scope_exit unindex([&] {
    by_name_.erase(added->name());
    values_.erase(added->GetValue());
  });
  by_name_.emplace(added->name(), added);
  values_.insert(added->GetValue());
  choices_.emplace_back(added);
  unindex.dismiss();

  added->list_ = this;
  return true;
}

bool ZELKChoiceList::IsEqual(const IChoiceList* other) const {
  const auto* list = dynamic_cast<const ZELKChoiceList*>(other);
  const auto equal = [](const auto& a, const auto& b) { return a == b || a->IsEqual(b.get()); };
  return list && name_ == list->name_ && std::ranges::equal(choices_, list->choices_, equal);
}

const ZELKChoice* ZELKChoiceList::FindChoice(std::string_view name) const {
  const auto entry = by_name_.find(name);
  return entry == by_name_.end() ? nullptr : entry->second;
}

}  // namespace quorvane::platform::assets
