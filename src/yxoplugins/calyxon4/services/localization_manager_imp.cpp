#include "calyxon4/services/localization_manager_imp.h"

#include <optional>
#include <utility>

#include "calyxon4/services/paths.h"
#include "calyxon4/services/text.h"
#include "rux/common/fsutility.h"
#include "rux/torvek/vfs/local_fs.h"

namespace quorvane::platform::assets {
namespace {

constexpr const char* kFallbackLocale = "ENG";

/// The folder that holds the file; null if `path` names no existing one.
std::shared_ptr<torvek::fs::IVfs> FolderOfFile(std::string_view path) {
  const rux::string slashed = rux::fs::to_rux_path(path);
  const rux::string folder = DirectoryOfPath(slashed);
  if (rux::fs::is_filename(slashed) || rux::fs::state(folder).state != rux::fs::state_dir) return nullptr;
  return std::make_shared<torvek::fs::LocalFs>(folder);
}

/// Opens the entry whose name in upper case is `upper_name`. A listing has no fixed order, so of several it
/// takes the smallest. Null if there is none or it cannot be opened.
rux::archive::archive_ptr OpenIgnoringCase(torvek::fs::IVfs& folder, std::string_view upper_name) {
  std::optional<rux::string> match;
  for (const torvek::fs::VfsNode& entry : folder.listChildren("")) {
    if (ToUpperAscii(entry.path) == upper_name && (!match || entry.path < *match)) match = entry.path;
  }
  if (!match) return nullptr;
  return folder.openArchive(*match, rux::fs::open_mode::read, rux::fs::open_flags::must_exist);
}

}  // namespace

void ILocalizationManagerImp::RegisterLibrary(std::shared_ptr<torvek::fs::IVfs> folder, std::string_view name,
                                              std::string_view library_key) {
  sources_.try_emplace(rux::string(library_key),
                       LocalizationSource{std::move(folder), ToUpperAscii(name), {}});
}

void ILocalizationManagerImp::RegisterLibraryFile(std::string_view library_path,
                                                  std::string_view library_key) {
  RegisterLibrary(FolderOfFile(library_path), FileNameOfPath(library_path, /*keep_extension=*/false),
                  library_key);
}

void ILocalizationManagerImp::UnregisterLibrary(std::string_view library_key) {
  sources_.erase(rux::string(library_key));
}

ILocalizationImp* ILocalizationManagerImp::CreateILocalization(std::string_view locale,
                                                               std::string_view library_path) {
  RegisterLibraryFile(library_path, library_path);
  return &LoadXlfFile(sources_.find(library_path)->second, ToUpperAscii(locale));
}

ILocalizationImp* ILocalizationManagerImp::GetILocalization(std::string_view locale,
                                                            std::string_view library_key) {
  const auto source = sources_.find(library_key);
  if (source == sources_.end()) return nullptr;
  const auto table = source->second.tables.find(ToUpperAscii(locale));
  return table == source->second.tables.end() ? nullptr : &table->second;
}

const rux::string* ILocalizationManagerImp::FindLocalizedMessage(std::string_view key,
                                                                 std::string_view locale,
                                                                 std::string_view library_key) {
  if (locale.empty()) return nullptr;
  const rux::string* text = LookupInLocale(ToUpperAscii(locale), key, library_key);
  return text ? text : LookupInLocale(kFallbackLocale, key, library_key);
}

rux::string ILocalizationManagerImp::GetLocalizedMessage(std::string_view key, std::string_view locale,
                                                         const rux::string& default_text,
                                                         std::string_view library_key) {
  const rux::string* text = FindLocalizedMessage(key, locale, library_key);
  return text ? *text : default_text;
}

ILocalizationImp& ILocalizationManagerImp::LoadXlfFile(LocalizationSource& source,
                                                       const rux::string& locale) {
  // The table comes first, so that a missing or malformed file is not looked at again.
  ILocalizationImp& table = source.tables[locale];
  if (!source.folder) return table;
  if (const auto file = OpenIgnoringCase(*source.folder, source.name + "-" + locale + ".XLF")) {
    table.ReadXliff(*file);
  }
  return table;
}

const rux::string* ILocalizationManagerImp::LookupInLibrary(LocalizationSource& source,
                                                            const rux::string& locale, std::string_view key) {
  const auto table = source.tables.find(locale);
  if (table != source.tables.end()) return table->second.FindMessage(key);
  return source.folder ? LoadXlfFile(source, locale).FindMessage(key) : nullptr;
}

const rux::string* ILocalizationManagerImp::LookupInLocale(const rux::string& locale, std::string_view key,
                                                           std::string_view library_key) {
  if (const auto own = sources_.find(library_key); own != sources_.end()) {
    if (const rux::string* text = LookupInLibrary(own->second, locale, key)) return text;
  }
  for (auto& [any_key, source] : sources_) {
    if (const rux::string* text = LookupInLibrary(source, locale, key)) return text;
  }
  return nullptr;
}

}  // namespace quorvane::platform::assets
