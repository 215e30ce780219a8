#pragma once

#include "quorvane/platform/core/export.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::assets {

class ILocalizationImp;

/// A handle on the messages of one library in one locale.
///
/// It owns and counts nothing, and copies show the same table. It must not be used once the library has been
/// closed for the last time or the manager is gone. An invalid handle answers false to everything.
class CALYXON_API ILocalization {
 public:
  /// An invalid handle.
  ILocalization();

  /// Valid handles come from ILocalizationManager.
  explicit ILocalization(ILocalizationImp* table);

  ILocalization(const ILocalization& other);
  ILocalization& operator=(const ILocalization& other);
  ~ILocalization();

  /// Whether the handle shows a table.
  bool IsValid() const;

  /// Sets `message` to the text of `key`. False, with `message` untouched, if this table does not have the
  /// key.
  bool GetLocalizedMessage(core::string::IString& message, const core::string::IString& key) const;

  /// Whether this table has `key`. Keys are case-sensitive.
  bool HasLocalizedMessage(const core::string::IString& key) const;

  /// Stores `message` under `key`, in memory only. True if the key is new, false if its text was replaced.
  bool AddLocalizedMessage(const core::string::IString& message, const core::string::IString& key);

 private:
  ILocalizationImp* table_;
};

}  // namespace quorvane::platform::assets
