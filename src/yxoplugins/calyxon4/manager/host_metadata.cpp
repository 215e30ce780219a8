#include "calyxon4/manager/host_metadata.h"

#include <utility>

namespace quorvane::platform::assets {

ZELKBounds* HostMetadata::CreateBounds(const ZELKBounds::Limits& limits) {
  IntrusivePtr<ZELKBounds> bounds = ZELKBounds::CreateChecked(limits);
  return bounds ? bounds_.emplace_back(std::move(bounds)).get() : nullptr;
}

std::unique_ptr<ZELKChoice> HostMetadata::CreateChoice(rux::string name, std::int32_t value,
                                                       rux::string label) {
  if (!ZELKChoice::IsValid(name, value)) return nullptr;
  return std::make_unique<ZELKChoice>(std::move(name), value, std::move(label));
}

ZELKChoiceList* HostMetadata::CreateChoiceList() {
  return KeepChoiceList(MakeCounted<ZELKChoiceList>(manager_));
}

ZELKChoiceList* HostMetadata::KeepChoiceList(IntrusivePtr<ZELKChoiceList> choices) {
  return choice_lists_.emplace_back(std::move(choices)).get();
}

}  // namespace quorvane::platform::assets
