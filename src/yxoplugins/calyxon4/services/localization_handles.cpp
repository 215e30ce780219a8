#include "calyxon4/services/localization_manager_imp.h"
#include "calyxon4/services/string_conversions.h"
#include "quorvane/platform/assets/localization.h"
#include "quorvane/platform/assets/localization_manager.h"

namespace quorvane::platform::assets {

ILocalization::ILocalization() : table_(nullptr) {}
ILocalization::ILocalization(ILocalizationImp* table) : table_(table) {}
ILocalization::ILocalization(const ILocalization& other) = default;
ILocalization& ILocalization::operator=(const ILocalization& other) = default;
ILocalization::~ILocalization() = default;

bool ILocalization::IsValid() const { return table_ != nullptr; }

bool ILocalization::GetLocalizedMessage(IString& message, const IString& key) const {
  return IsValid() && AssignIfFound(table_->FindMessage(IStringToRux(key)), message);
}

bool ILocalization::HasLocalizedMessage(const IString& key) const {
  return IsValid() && table_->FindMessage(IStringToRux(key)) != nullptr;
}

bool ILocalization::AddLocalizedMessage(const IString& message, const IString& key) {
  return IsValid() && table_->StoreMessage(IStringToRux(key), IStringToRux(message));
}

ILocalizationManager::ILocalizationManager() : manager_(nullptr) {}
ILocalizationManager::ILocalizationManager(ILocalizationManagerImp* manager) : manager_(manager) {}
ILocalizationManager::ILocalizationManager(const ILocalizationManager& other) = default;
ILocalizationManager& ILocalizationManager::operator=(const ILocalizationManager& other) = default;
ILocalizationManager::~ILocalizationManager() = default;

bool ILocalizationManager::IsValid() const { return manager_ != nullptr; }

ILocalization ILocalizationManager::GetILocalization(const IString& locale, const IString& library_key) {
  if (!IsValid()) return {};
  return ILocalization(manager_->GetILocalization(IStringToRux(locale), IStringToRux(library_key)));
}

ILocalization ILocalizationManager::CreateILocalization(const IString& locale, const IString& library_path) {
  if (!IsValid()) return {};
  return ILocalization(manager_->CreateILocalization(IStringToRux(locale), IStringToRux(library_path)));
}

bool ILocalizationManager::GetLocalizedMessage(IString& message, const IString& locale,
                                               const IString& key) const {
  return IsValid() &&
         AssignIfFound(manager_->FindLocalizedMessage(IStringToRux(key), IStringToRux(locale)), message);
}

}  // namespace quorvane::platform::assets
