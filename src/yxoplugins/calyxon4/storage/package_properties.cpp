/*
 * Keeps the metadata of a package in two tables, both keyed by folder path: one leads to the
 * properties of the folder, the other to its links by entry name. Methods that take the path of an
 * entry split it into these two keys first. Lookups chain through a helper that passes null along,
 * while setters create the levels that they need. The Init methods overwrite the standard
 * properties and leave others in place.
 */
#include "calyxon4/storage/package_properties.h"

#include <utility>

#include "calyxon4/services/string_conversions.h"
#include "calyxon4/services/text.h"
#include "calyxon4/storage/name_tables.h"
#include "platform/core/w3c_time.h"
#include "platform/os/clock.h"
#include "rux/common/path.h"

namespace quorvane::platform::assets {
namespace {

struct SplitPath {
  // Assigned in the body on purpose: `name` is declared after `folder`, so it would not exist yet
  // if an initializer of `folder` wrote to it.
  explicit SplitPath(std::string_view path) { folder = rux::fs::dir_filename(path, &name); }

  rux::string folder;
  rux::string name;
};

// Accepts a null map, so that the result of one lookup can be the map of the next, as in
// FindLink(). The answer points into the map and holds until that entry is erased.
template <class Map>
const typename Map::mapped_type* FindIn(const Map* map, std::string_view key) {
  if (!map) return nullptr;
  const auto found = map->find(key);
  return found == map->end() ? nullptr : &found->second;
}

// With operator[], a lack of memory could leave a property without a type, and so a part that cannot be read.
void Set(PackagePropertyMap& properties, const rux::string& name, rux::option_value value) {
  properties.insert_or_assign(name, std::move(value));
}

void InitHistory(PackagePropertyMap& folder) {
  // Read once, so that both times are equal even if the clock moves on between the two calls.
  const rux::option_value now{"time", W3CTimeNow()};
  Set(folder, "created", now);
  Set(folder, "updated", now);
  Set(folder, "updates", {"uint32", "1"});
}

}  // namespace

const PackagePropertyMap* PackageProperties::FindNode(std::string_view folder) const {
  return FindIn(&nodes_, folder);
}

const LinkEntry* PackageProperties::FindLink(std::string_view folder, std::string_view name) const {
  return FindIn(FindIn(&links_, folder), name);
}

const rux::option_value* PackageProperties::FindNodeProperty(std::string_view folder,
                                                             std::string_view name) const {
  return FindIn(FindNode(folder), name);
}

const rux::option_value* PackageProperties::FindLinkProperty(std::string_view path,
                                                             std::string_view name) const {
  const SplitPath entry(path);
  const LinkEntry* link = FindLink(entry.folder, entry.name);
  return link ? FindIn(&link->properties, name) : nullptr;
}

void PackageProperties::SetNodeProperty(const rux::string& folder, const rux::string& name,
                                        const rux::option_value& value) {
  Set(nodes_[folder], name, value);
}

void PackageProperties::SetLinkProperty(std::string_view path, const rux::string& name,
                                        const rux::option_value& value) {
  const SplitPath entry(path);
  // Creates the link, and the link table of its folder, if either is missing.
  LinkEntry& link = links_[entry.folder][entry.name];
  if (name.empty() && value.type.empty()) {
    link.link_name = value.value;
  } else {
    Set(link.properties, name, value);
  }
}

// Replaces the link as a whole, so properties and a link name set earlier are lost, unlike with
// SetLinkProperty().
void PackageProperties::SetLink(const rux::string& folder, const rux::string& name, LinkEntry link) {
  links_[folder][name] = std::move(link);
}

void PackageProperties::InitPackageProperties() {
  PackagePropertyMap& root = nodes_[""];
  InitHistory(root);
  // Each call draws a new identifier, so calling this on a package that has one changes its
  // identity.
  Set(root, kIdentifierProperty, {"uuid", NewUuidString()});
  Set(root, kReadOnlyProperty, {"bool", "0"});
  Set(root, "last saved", {"string", ""});
}

void PackageProperties::InitDirectoryProperties(std::string_view path) {
  const SplitPath entry(path);
  PackagePropertyMap& node = nodes_[rux::string(path)];
  InitHistory(node);
  Set(node, "name", {"string", entry.name});
  links_[entry.folder][entry.name].link_name = entry.name;
}

void PackageProperties::InitFileProperties(std::string_view path) {
  const SplitPath entry(path);
  LinkEntry& link = links_[entry.folder][entry.name];
  // One call yields both the extension, which selects the content type below, and the link name,
  // which it writes through the second argument.
  const rux::string extension = rux::fs::ext_filename(entry.name, &link.link_name);
  Set(link.properties, "name", {"uri", entry.name});
  Set(link.properties, "type", {"string", rux::string(ContentTypeOfExtension(extension))});
  Set(link.properties, "created", {"time", W3CTimeNow()});
  Set(link.properties, kInteropContentProperty, {"bool", "0"});
}

// For a file the first two erasures find nothing, as both tables are keyed by folder; only the
// link from its parent goes.
void PackageProperties::Erase(std::string_view path) {
  const rux::string key(path);
  nodes_.erase(key);
  links_.erase(key);
  const SplitPath entry(path);
  // This may leave an empty link table for the parent, for which FindLink() still answers null.
  links_[entry.folder].erase(entry.name);
}

rux::string W3CTimeNow() {
  const os::CalendarTime now = os::LocalTimeNow();
  core::W3CTime time;
  // The seconds come last, behind two zeros, and not next to the minutes.
  time.setW3CTime(now.year, now.month, now.day, now.hour, now.minute, 0, 0, now.second);
  return IStringToRux(time.getW3CTime());
}

}  // namespace quorvane::platform::assets
