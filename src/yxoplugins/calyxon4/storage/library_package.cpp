#include "calyxon4/storage/library_package.h"

#include <utility>

#include "calyxon4/services/number_text.h"
#include "calyxon4/storage/library_errors.h"
#include "calyxon4/storage/library_paths.h"
#include "calyxon4/storage/name_tables.h"
#include "calyxon4/storage/qel_fs.h"
#include "calyxon4/storage/resource_names.h"
#include "rux/common/archive/binary.h"
#include "rux/common/option.h"
#include "rux/common/path.h"
#include "rux/torvek/vfs/vfs.h"

namespace quorvane::platform::assets {
namespace {

using torvek::fs::IVfs;
using torvek::fs::VfsOpenFlag;
using torvek::fs::VfsOpenMode;

constexpr rux::throw_site kNoRootFolder{kLibrarySource, 241};
constexpr rux::throw_site kCannotCreateFolders{kLibrarySource, 294};
constexpr rux::throw_site kCannotCreateLegacyFolders{kLibrarySource, 305};

constexpr char kEmbedOptionProperty[] = "embed option";
constexpr char kTrue[] = "1";

/// Readers of the legacy layout expect these, though an asset library has no geometry to put into them.
constexpr std::string_view kLegacyGeometryStreams[] = {"/attributes.bin", "/vertices.bin", "/triangles.bin"};

void SetOption(IVfs& fs, torvek::fs::VfsOptionId id, rux::option_key key, rux::option_value value) {
  const rux::any boxed_value(std::move(value));
  fs.setOption(id, rux::any(std::move(key)), &boxed_value);
}

rux::string FindRootPath(IVfs& fs, std::string_view folder) {
  const auto entries = fs.listChildren(folder);
  if (entries.empty()) rux::raise<QelFsErr>(kNoRootFolder);
  return (*entries.begin()).path;
}

}  // namespace

LibraryPackage::LibraryPackage(IVfs& fs, rux::string root_path, GeneralLibraryState state,
                               EmbedOption embed_option)
    : fs_(&fs), root_path_(std::move(root_path)), state_(state), embed_option_(embed_option) {}

LibraryPackage LibraryPackage::Find(IVfs& fs) {
  if (fs.entryState(kLegacyFolder).is_dir()) {
    return {fs, FindRootPath(fs, kLegacyFolder), GeneralLibraryState::kLegacy, EmbedOption::kNone};
  }
  LibraryPackage package(fs, FindRootPath(fs, {}), GeneralLibraryState::kCurrent, EmbedOption::kNone);
  package.LoadEmbedOption();
  return package;
}

LibraryPackage LibraryPackage::New(IVfs& fs, const rux::string& root_path, EmbedOption embed_option) {
  if (!IsPlainName(root_path) || root_path == kLegacyFolder) {
    const bool legacy = HasAny(embed_option, EmbedOption::kLegacyLayout);
    rux::raise<QelFsErr>(legacy ? kCannotCreateLegacyFolders : kCannotCreateFolders);
  }
  return {fs, root_path, GeneralLibraryState::kCurrent, embed_option};
}

void LibraryPackage::CreateNew() {
  if (Has(EmbedOption::kLegacyLayout)) {
    CreateLegacyFolders();
  } else {
    CreateFolders(kCannotCreateFolders);
  }
}

void LibraryPackage::CreateFolders(rux::throw_site on_failure) {
  MakeDirectory(root_path_);
  SetIdentifier(root_path_);
  if (!MakeDirectory(root_path_ + kAssetDataFolder) || !MakeDirectory(root_path_ + kSchemasFolder)) {
    rux::raise<QelFsErr>(on_failure);
  }
}

void LibraryPackage::CreateLegacyFolders() {
  const rux::string root = LegacyRootFolder(root_path_);
  if (!MakeDirectory(kLegacyFolder) || !MakeDirectory(root) ||
      !MakeDirectory(root + kLegacyResourcesFolder)) {
    rux::raise<QelFsErr>(kCannotCreateLegacyFolders);
  }
  SetIdentifier(root);
  for (const std::string_view stream : kLegacyGeometryStreams) OpenOutputArchive(root + stream);
}

bool LibraryPackage::MakeDirectory(std::string_view path) {
  return fs_->makeDirectory(path) == torvek::fs::fs_ok;
}

void LibraryPackage::SetIdentifier(const rux::string& folder) {
  SetOption(*fs_, kNodePropertyOption, {folder, kIdentifierProperty}, {"uuid", root_path_});
}

rux::archive::archive_ptr LibraryPackage::OpenInputArchive(std::string_view path) const {
  return fs_->openArchive(path, VfsOpenMode::read, VfsOpenFlag::must_exist);
}

std::optional<rux::string> LibraryPackage::FindLegacyStream(std::string_view package_path) const {
  for (const rux::string& path : LegacyStreamPaths(package_path)) {
    if (fs_->entryState(path).is_file()) return path;
  }
  return std::nullopt;
}

rux::archive::archive_ptr LibraryPackage::OpenOutputArchive(std::string_view path) {
  return fs_->openArchive(path, VfsOpenMode::read_write, VfsOpenFlag::open_or_create);
}

void LibraryPackage::WriteStream(std::string_view path, rux::const_byte_span content,
                                 rux::throw_site on_failure) {
  const rux::archive::archive_ptr stream = OpenOutputArchive(path);
  if (!stream) rux::raise<QelFsErr>(on_failure);
  rux::archive::writer& writer = *stream->query_writer();
  writer.truncate(0);
  rux::archive::block_write(writer, content);
}

void LibraryPackage::CreateResourceFolder(std::string_view path, rux::throw_site on_failure) {
  if (!rux::fs::is_normalized(path)) rux::raise<QelFsErr>(on_failure);
  const torvek::fs::fs_error result = torvek::fs::recursive_create_dir(*fs_, path);
  if (result != torvek::fs::fs_ok && result != torvek::fs::fs_already_exists) {
    rux::raise<QelFsErr>(on_failure);
  }
}

void LibraryPackage::SetLinkName(const rux::string& path, const rux::string& link_name) {
  SetOption(*fs_, kLinkPropertyOption, {path, {}}, {{}, link_name});
}

void LibraryPackage::MarkInteropContent(const rux::string& path, const rux::string& link_name) {
  SetLinkName(path, link_name);
  SetOption(*fs_, kLinkPropertyOption, {path, kInteropContentProperty}, {"bool", kTrue});
}

void LibraryPackage::LoadEmbedOption() {
  const std::optional<rux::string> text = GetNodeProperty(root_path_, kEmbedOptionProperty);
  if (!text) return;
  // This package has no legacy folders to commit into.
  embed_option_ = Without(static_cast<EmbedOption>(StringToNumber<int>(*text)), EmbedOption::kLegacyLayout);
}

void LibraryPackage::StoreEmbedOption() {
  if (embed_option_ == EmbedOption::kNone) return;
  SetOption(*fs_, kNodePropertyOption, {root_path_, kEmbedOptionProperty},
            {"uint32", NumberToString(static_cast<std::uint32_t>(embed_option_))});
}

bool LibraryPackage::IsReadOnlyPackage() const {
  const std::optional<rux::string> mark = GetNodeProperty({}, kReadOnlyProperty);
  return mark && *mark == kTrue;
}

void LibraryPackage::SetReadOnly() {
  SetOption(*fs_, kNodePropertyOption, {{}, kReadOnlyProperty}, {"bool", kTrue});
}

std::optional<rux::string> LibraryPackage::GetNodeProperty(const rux::string& folder,
                                                           const char* name) const {
  const rux::any found = fs_->getOption(kNodePropertyOption, rux::any(rux::option_key{folder, name}));
  const auto* property = rux::any_cast<rux::option_value>(&found);
  if (!property) return std::nullopt;
  return property->value;
}

}  // namespace quorvane::platform::assets
