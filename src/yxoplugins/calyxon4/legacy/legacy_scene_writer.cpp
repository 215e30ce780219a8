/*
 * Collects a library's assets into numbered records and writes these as a directory and a scene.
 * The constructor does the collecting: CollectAsset goes through dependencies first, so
 * RecordAsset finds an id in ids_ for whatever an asset refers to. Recording also embeds files and
 * fills library_ids_ and dependents_, which the graph and the external references are written
 * from. The two Write methods change none of this; they build a whole text from the records and
 * then replace the content of their stream.
 */
#include "calyxon4/legacy/legacy_scene_writer.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "calyxon4/legacy/legacy_scene.h"
#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/number_text.h"
#include "calyxon4/services/xml_text.h"
#include "calyxon4/storage/asset_trees.h"
#include "calyxon4/storage/general_library.h"
#include "calyxon4/storage/name_tables.h"
#include "calyxon4/storage/property_texts.h"
#include "calyxon4/storage/qel_fs.h"
#include "rux/common/archive/binary.h"

namespace quorvane::platform::assets {
namespace {

constexpr rux::throw_site kCyclicConnections{kLegacySource, 900};
constexpr rux::throw_site kUnwritableStream{kLegacySource, 901};

// Every scene has these two objects, and its assets follow.
constexpr char kObjectSetId[] = "0";
constexpr char kRootNodeId[] = "1";
constexpr std::uint64_t kFirstAssetId = 2;

// These texts are fixed byte for byte for older readers, stray blanks included.

constexpr std::string_view kDocumentStart = R"(<root version="1" name="root"><group name="default">)";
constexpr std::string_view kDocumentEnd = "</group></root>";

// Opens the "objects" group, which WriteSceneXml closes after the last object. The values of
// "root" and "YXO root node" repeat kObjectSetId and kRootNodeId and have to change with them.
constexpr std::string_view kObjectsStart =
    R"(<group name="objects" class="schema.quorvane.data.gfx.1.rset">)"
    R"(<string name="root">0</string><bool name="is material library">0</bool>)"
    R"(<string name="YXO root node">1</string>)";

// LegacySceneReader takes the start of this group for the end of the scene's own values, and drops
// what the group holds.
constexpr std::string_view kObjectSet =
    R"(<group name="0" class="schema.quorvane.data.gfx.1.rset">)"
    R"(<string name="fullname">scene_assetserializer</string>)"
    R"(<group name="YXO"><uint8 name="type">9</uint8><uint32 name="object flags">0</uint32>)"
    R"(<string name="ClassID">KYxoScene</string><group name="properties" /></group></group>)";

constexpr std::string_view kRootNode =
    R"(<node name="1" class="schema.quorvane.data.gfx.1.rnode"><string name="fullname">RootNode</string> )"
    R"(<matrix4x4 name="transform">1 0 -0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix4x4>  )"
    R"(<group name="YXO"><uint8 name="type">1</uint8><uint32 name="object flags">0</uint32>)"
    R"(<string name="ClassID">KYxoNode</string><group name="properties">)"
    R"(<vector3 name="ScalingMin"><name locale="yxo">I</name><val>1 1 1</val> </vector3>)"
    R"(</group></group></node>)";

constexpr std::string_view kConsolidatedGeometry =
    R"(<node name="consolidated geometry" class="schema.quorvane.data.gfx.1.rmesh">)"
    R"(<node name="default" class="schema.quorvane.data.gfx.1.vset"><table name="channels">)"
    R"(<struct name="channel #0" type="yxo.kyxovector4" uri="vertices.bin" /></table>)"
    R"(<uint32 name="triangles" uri="triangles.bin" /></node>)"
    R"(<node name="triangles" class="schema.quorvane.data.gfx.1.vset">)"
    R"(<uint32 name="mapping">1</uint32><table name="channels">)"
    R"(<struct name="channel #0" type="yxo.triangle attributes" uri="attributes.bin" />)"
    R"(</table></node></node>)";

constexpr std::string_view kSceneSettings =
    R"(<group name="YXO scene settings"><group name="properties" /> </group> )";

/// The assets that get their ids before `asset` does, the first of them last.
std::vector<PropertyTableImp*> StackDependencies(PropertyTableImp& asset) {
  std::vector<PropertyTableImp*> dependencies = CollectDependencies(asset);
  // CollectAsset takes from the back, so A, B, C is kept as C, B, A and A still goes first.
  std::ranges::reverse(dependencies);
  return dependencies;
}

bool IsHidden(const PropertyTableImp& asset) {
  const PropertyBase* property = asset.FindPropertyByName(kHiddenProperty);
  const bool* hidden = property ? property->Data<bool>() : nullptr;
  return hidden && *hidden;
}

// The names go in unescaped, so pass ids, which are plain digits.
void AppendPair(rux::string_builder& out, std::string_view outer, std::string_view inner) {
  out << R"(<node name=")" << outer << R"("><node name=")" << inner << R"(" /></node>)";
}

void AppendObject(rux::string_builder& out, const LegacyWriterObjectRecord& object) {
  const LegacyTypeCode code = object.type.typeCode;
  const std::string_view tag = code == LegacyTypeCode::kXref ? "link" : "node";
  // An instance is written under its definition's name, but the hidden flag below comes from the
  // instance itself.
  const PropertyTableImp& named = object.definition() ? *object.definition() : *object.asset;

  out << '<' << tag << R"( name=")" << object.id << R"(" class=")" << LegacyClassName(code) << R"(">)";
  out << R"(<string name="fullname">)" << EscapeXmlText(named.name()) << R"(</string><group name="YXO">)";
  out << R"(<uint8 name="type">)" << ToDecimalString(static_cast<std::uint8_t>(code)) << "</uint8>";
  out << R"(<uint32 name="object flags">)" << ToDecimalString(IsHidden(*object.asset) ? kLegacyHiddenFlag : 0)
      << "</uint32>";
  out << R"(<string name="ClassID">)" << object.type.definitionName << "</string>";
  out << R"(<group name="properties">)" << object.propertyTexts << "</group>";
  if (!object.referenceTexts.empty()) out << R"(<group name="refs">)" << object.referenceTexts << "</group>";
  out << "</group></" << tag << '>';
}

void AppendDirectoryEntry(rux::string_builder& out, std::string_view name, std::string_view id) {
  out << R"(<group name=")" << EscapeXmlText(name) << R"("><group name="1"> <group name="1">)"
      << R"(<string name="tag">)" << id << "</string></group></group></group>";
}

void ReplaceContent(const rux::archive::archive_ptr& stream, std::string_view text) {
  rux::archive::writer* writer = stream ? stream->query_writer() : nullptr;
  if (!writer) rux::raise<qel_package_error>(kUnwritableStream, "The scene cannot be stored.");
  // Without this, the end of a longer old text would stay behind the new one. The callers build
  // the whole text first, so an exception on the way leaves the stream untouched.
  writer->truncate(0);
  rux::archive::block_write(*writer, rux::as_bytes(text));
}

}  // namespace

LegacySceneWriter::LegacySceneWriter(LegacyContext& manager, GeneralLibrary& library)
    : manager_(manager), library_(library) {
  dependents_[kObjectSetId].insert(kRootNodeId);
  CollectLibraryAssets();
}

void LegacySceneWriter::CollectLibraryAssets() {
  // An asset already recorded as a dependency of an earlier one is found in ids_ and not recorded
  // twice.
  for (PropertyTableImp* asset : ListAssets(library_.GetNamespaces().asset)) CollectAsset(*asset);
}

// Walks the dependencies depth first with a stack of its own, so long chains do not use up the
// call stack. An asset is recorded once its list is empty: if the first asset A needs B and B
// needs C, `path` grows to A, B, C, and C gets id 2, B 3 and A 4.
void LegacySceneWriter::CollectAsset(PropertyTableImp& asset) {
  struct Waiting {
    PropertyTableImp* asset;
    std::vector<PropertyTableImp*> dependencies;
  };
  std::vector<Waiting> path;

  const auto enter = [&](PropertyTableImp& reached) {
    // An asset missing from ids_ is not yet reached, one with an empty id is still on `path`, and
    // one with an id is recorded. Reaching an empty id means that an asset waits for itself,
    // directly or through others.
    const auto [entry, is_new] = ids_.try_emplace(&reached);
    if (is_new) return path.push_back({&reached, StackDependencies(reached)});
    if (entry->second.empty()) {
      rux::raise<qel_package_error>(kCyclicConnections, "The connections form a cycle.");
    }
  };

  enter(asset);
  while (!path.empty()) {
    std::vector<PropertyTableImp*>& dependencies = path.back().dependencies;
    if (dependencies.empty()) {
      RecordAsset(*path.back().asset);
      path.pop_back();
    } else {
      PropertyTableImp& next = *dependencies.back();
      // Done before enter(), whose push_back may move the elements of `path` and leave
      // `dependencies` dangling. `next` refers to the asset itself and stays valid.
      dependencies.pop_back();
      enter(next);
    }
  }
}

// Needs the ids of the definition and of the linked assets, which CollectAsset provides by
// recording dependencies first; at() throws if one was never reached.
void LegacySceneWriter::RecordAsset(PropertyTableImp& asset) {
  LegacyWriterObjectRecord object;
  object.asset = &asset;
  object.id = NextId();
  if (object.definition()) object.definitionId = ids_.at(object.definition());
  // A scene holds the connections of the instance group only.
  for (const PropertyGroup::Entry& entry : asset.Group(GroupId::kInstance)) {
    for (const AssetSymbolLink& link : entry.property().links()) {
      object.connections.push_back({ids_.at(link.asset.get()), entry.name});
    }
  }
  object.type = FindLegacyAssetType(object.Text(kAssetTypeProperty));

  // Comes before WriteProperties, which takes the values as they are at that moment, after any
  // change by the embedding.
  EmbedFiles(object);
  object.WriteProperties(manager_.GlobalSchemas());
  AddDependents(object);
  // The id marks the asset as recorded, and the push below makes NextId move on, so both come at
  // the end.
  ids_.at(&asset) = object.id;
  objects_.push_back(std::move(object));
}

void LegacySceneWriter::EmbedFiles(const LegacyWriterObjectRecord& object) {
  const bool is_own = object.asset->space() == library_.GetNamespaces().asset;
  const auto embed = [&](PropertyBase& property) {
    // A read-only value is the schema's, whoever has the asset.
    if (!is_own || property.Has(PropertyFlags::ReadOnly)) {
      // Saved before EmbedResource gets the property, so that the texts are those from before the
      // embedding.
      for (rux::string& path : TextsOf(property)) borrowed_values_.Save(path);
    }
    library_.EmbedResource(property, object.id);
  };

  for (const PropertyGroup::Entry& entry : object.asset->Group(GroupId::kInstance)) {
    if (entry.property().GetType() == PropertyValueType::Uri) embed(entry.property());
  }
  // Looked up in the whole asset, as it need not be in the instance group.
  PropertyBase* thumbnail = object.asset->FindPropertyByName(kThumbnailProperty);
  if (thumbnail && thumbnail->GetType() == PropertyValueType::Uri) embed(*thumbnail);
}

// Files ids under the key they are listed with. For instance 5 of definition 3, connected to 4,
// "3" gets 5 if the instance has a library id property, "0" gets 5, and "5" gets 4. An object
// without a definition goes under its library's id instead, unless that is empty.
void LegacySceneWriter::AddDependents(const LegacyWriterObjectRecord& object) {
  const rux::string& library_id = object.Text(kAssetLibIdProperty);
  if (object.definition()) {
    if (object.asset->FindPropertyByName(kAssetLibIdProperty)) {
      dependents_[object.definitionId].insert(object.id);
    }
  } else if (!library_id.empty()) {
    library_ids_.insert(library_id);
    dependents_[library_id].insert(object.id);
  }
  dependents_[kObjectSetId].insert(object.id);
  for (const auto& connection : object.connections) dependents_[object.id].insert(connection.connectedId);
}

// Ids have no gaps: with three records, 2 to 4 are taken and this gives 5. WriteSceneXml writes
// the same number as "ID index", one above the last id in use.
rux::string LegacySceneWriter::NextId() const { return ToDecimalString(kFirstAssetId + objects_.size()); }

void LegacySceneWriter::WriteDirectoryXml(rux::archive::archive_ptr stream) const {
  rux::string_builder out;
  out << kXmlDeclaration << kDocumentStart;
  AppendDirectoryEntry(out, "RootNode", kRootNodeId);
  for (const LegacyWriterObjectRecord& object : objects_) {
    if (!object.isInstance()) AppendDirectoryEntry(out, object.asset->name(), object.id);
  }
  out << kDocumentEnd;
  ReplaceContent(stream, out);
}

void LegacySceneWriter::WriteSceneXml(rux::archive::archive_ptr stream) const {
  rux::string_builder out;
  out << kXmlDeclaration << ' ' << kDocumentStart;
  out << R"(<group name="YXO scene" class="schema.quorvane.data.gfx.1.scene"><group name="graph">)";
  AppendParenting(out);
  AppendInstancing(out);
  AppendConnecting(out);
  AppendDependencies(out);
  // The first end tag closes "graph". The one after the objects closes "objects", and the one
  // before kDocumentEnd closes "YXO scene".
  out << "</group>" << kObjectsStart << kObjectSet << kRootNode;
  for (const LegacyWriterObjectRecord& object : objects_) AppendObject(out, object);
  out << "</group>" << kConsolidatedGeometry;
  AppendExternalReferences(out);
  out << R"( <uint32 name="ID index">)" << NextId() << "</uint32>" << kSceneSettings << "</group>"
      << kDocumentEnd;
  ReplaceContent(stream, out);
}

void LegacySceneWriter::AppendParenting(rux::string_builder& out) const {
  out << R"(<group name="parenting">)";
  // The outer node is the child and the inner its parent, so the root node and all objects lie
  // flat under the object set.
  AppendPair(out, kRootNodeId, kObjectSetId);
  for (const LegacyWriterObjectRecord& object : objects_) AppendPair(out, object.id, kObjectSetId);
  out << "</group>";
}

void LegacySceneWriter::AppendInstancing(rux::string_builder& out) const {
  out << R"(<group name="instancing">)";
  for (const LegacyWriterObjectRecord& object : objects_) {
    if (object.definition()) AppendPair(out, object.id, object.definitionId);
  }
  // Objects without a definition are paired with their library's id. LegacySceneReader passes over
  // these pairs, as their value is not named "ref".
  for (const LegacyWriterObjectRecord& object : objects_) {
    if (object.definition()) continue;
    out << R"(<node name=")" << object.id << R"("><node name=")"
        << EscapeXmlText(object.Text(kAssetLibIdProperty))
        << R"(" ><bool name="dependency">1</bool></node></node>)";
  }
  out << "</group>";
}

void LegacySceneWriter::AppendConnecting(rux::string_builder& out) const {
  out << R"(<group name="connecting">)";
  for (const LegacyWriterObjectRecord& object : objects_) {
    for (const auto& connection : object.connections) {
      // The connected asset is outside and the owner of the property inside, the order in which
      // LegacySceneReader takes them.
      out << R"(<node name=")" << connection.connectedId << R"("><node name=")" << object.id << R"(">)"
          << R"(<string name="OP">)" << EscapeXmlText(connection.property) << "</string></node></node>";
    }
  }
  out << "</group>";
}

void LegacySceneWriter::AppendDependencies(rux::string_builder& out) const {
  out << R"(<group name="dependencies">)";
  for (const auto& [key, members] : dependents_) {
    // A key can be a library id from an asset's values, so it is escaped; the members are ids made
    // of digits.
    out << R"(<node name=")" << EscapeXmlText(key) << R"(">)";
    for (const rux::string& member : members) out << R"(<node name=")" << member << R"(" />)";
    out << "</node>";
  }
  out << "</group>";
}

void LegacySceneWriter::AppendExternalReferences(rux::string_builder& out) const {
  out << R"(<link name="xref" class=")" << LegacyClassName(LegacyTypeCode::kXref) << R"(">)";
  for (const rux::string& identifier : library_ids_) {
    const IAssetLibrary* library = manager_.FindAssetLibrary(RuxToUtf8String(identifier));
    // A library that the manager does not find gets no entry, though its id still stands in the
    // "instancing" and "dependencies" groups.
    if (!library) continue;
    out << R"(<node name=")" << EscapeXmlText(identifier) << R"(" class=")" << kLegacyXrefTargetClass
        << R"(">)";
    out << R"(<node name="QEL/YXO IO plugin" class="schema.quorvane.data.1.xref-target-resolution">)";
    out << R"(<uri name="path">)" << EscapeXmlText(manager_.GetPathOf(*library)) << "</uri> </node>";
    out << R"(<uint32 name="version">)" << ToDecimalString(library->GetVersion()) << "</uint32></node>";
  }
  out << "</link>";
}

}  // namespace quorvane::platform::assets
