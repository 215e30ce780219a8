#pragma once

#include "quorvane/platform/assets/localization.h"
#include "quorvane/platform/core/export.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::assets {

class ILocalizationManagerImp;

/// A handle on the translated messages of all libraries that the asset library manager knows.
///
/// The messages of Metals.ext in the locale "DEU" are read from the XLIFF file Metals-DEU.xlf beside it; case
/// matters neither in that name nor in a locale. An operation that reads a malformed file throws an exception
/// derived from std::exception, and the messages before the fault stay available.
///
/// The handle owns and counts nothing, and must not be used once the asset library manager is gone. An
/// invalid handle answers false, or an invalid handle, to everything.
class CALYXON_API ILocalizationManager {
 public:
  /// An invalid handle.
  ILocalizationManager();

  /// Valid handles come from IAssetLibraryManager::GetILocalizationManager.
  explicit ILocalizationManager(ILocalizationManagerImp* manager);

  ILocalizationManager(const ILocalizationManager& other);
  ILocalizationManager& operator=(const ILocalizationManager& other);
  ~ILocalizationManager();

  /// Whether the handle shows a manager.
  bool IsValid() const;

  /// The table that is already loaded for the pair, else an invalid handle. The key of an open library is its
  /// identifier; that of a library given to CreateILocalization is the path as it was given.
  ILocalization GetILocalization(const core::string::IString& locale,
                                 const core::string::IString& library_key);

  /// Reads the messages of the library file at `library_path`, which need not be open, and answers their
  /// table: an empty one if there is no message file. Texts that the table already has stay.
  ILocalization CreateILocalization(const core::string::IString& locale,
                                    const core::string::IString& library_path);

  /// Sets `message` to the text of `key` in any library, in `locale` or else in English ("ENG"). False, with
  /// `message` untouched, if there is none or `locale` is empty.
  bool GetLocalizedMessage(core::string::IString& message, const core::string::IString& locale,
                           const core::string::IString& key) const;

 private:
  ILocalizationManagerImp* manager_;
};

}  // namespace quorvane::platform::assets
