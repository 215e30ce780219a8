#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "calyxon4/services/localization_imp.h"
#include "rux/common/string.h"

namespace torvek::fs {
class IVfs;
}

namespace quorvane::platform::assets {

/// The translated messages of all registered libraries. The table of a library and a locale is read from the
/// file NAME-LOCALE.XLF, in any case, when it is first needed, and keeps its address until the library is
/// unregistered. Library keys and message keys are case-sensitive; locales are not.
///
/// Whatever reads a malformed file throws xml_malformed_ex, and leaves the table partly filled. Lookups do
/// not read a file twice.
class ILocalizationManagerImp {
 public:
  /// `name` is that of the library's file, without extension. `folder` may be null; then nothing is ever
  /// read. A key that is registered already stays as it is.
  void RegisterLibrary(std::shared_ptr<torvek::fs::IVfs> folder, std::string_view name,
                       std::string_view library_key);

  /// RegisterLibrary with the folder and the name of the file at `library_path`.
  void RegisterLibraryFile(std::string_view library_path, std::string_view library_key);

  /// Forgets the library and destroys its tables.
  void UnregisterLibrary(std::string_view library_key);

  /// Registers the library with `library_path` as its key, reads its file for `locale`, even if that was done
  /// before, and answers the table. Never null.
  ILocalizationImp* CreateILocalization(std::string_view locale, std::string_view library_path);

  /// The table if it is loaded, else null.
  ILocalizationImp* GetILocalization(std::string_view locale, std::string_view library_key);

  /// The text of `key` in the given library or else in any, in the order of their keys; failing that, the
  /// same in English. Null if there is none or `locale` is empty.
  const rux::string* FindLocalizedMessage(std::string_view key, std::string_view locale,
                                          std::string_view library_key = {});

  /// What FindLocalizedMessage finds, else `default_text`.
  rux::string GetLocalizedMessage(std::string_view key, std::string_view locale,
                                  const rux::string& default_text, std::string_view library_key = {});

 private:
  template <class T>
  using ByName = std::map<rux::string, T, rux::name_less>;

  struct LocalizationSource {
    std::shared_ptr<torvek::fs::IVfs> folder;
    rux::string name;                 ///< In upper case.
    ByName<ILocalizationImp> tables;  ///< By locale, in upper case.
  };

  static ILocalizationImp& LoadXlfFile(LocalizationSource& source, const rux::string& locale);
  static const rux::string* LookupInLibrary(LocalizationSource& source, const rux::string& locale,
                                            std::string_view key);
  const rux::string* LookupInLocale(const rux::string& locale, std::string_view key,
                                    std::string_view library_key);

  ByName<LocalizationSource> sources_;
};

}  // namespace quorvane::platform::assets
