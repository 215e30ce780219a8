/*
 * Makes random edits to three libraries and to plain models of them, and compares the two. Each
 * step calls the real interface and changes the model in the way the library must have changed. A
 * library's `edited` model stands for what is open and `saved` for its file, so saving copies the
 * first to the second, and opening or reloading copies it back. Values are written as small
 * numbers and read back as such, which lets whole trees be compared with ==. The seed fixes the
 * sequence of steps, so a failing run can be repeated.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "helpers/host_stream.h"
#include "helpers/manager_fixture.h"
#include "helpers/package_format.h"

namespace quorvane::platform::assets {
namespace {

using namespace test;
using Type = PropertyValueType;

// Every element of a value stands for a small number, and every default for zeros.
constexpr std::string_view kBaseProperties = R"(
  <Boolean id="v_flag" val="false"/>
  <Integer id="v_count" val="0"/>
  <Integer id="v_counts" allowmultiplevalues="true"/>
  <String id="v_note" definitionIteratorData="true"/>
  <TextureURI id="v_image" val=""/>
  <Color id="v_map" allowconnectedassets="single" valR="0" valG="0" valB="0" valA="1"/>)";

// The prefix "v_" matters: Scramble() and Check() pass over properties without it.
constexpr std::string_view kMaterialProperties = R"(
  <Binary id="v_bytes"/>
  <Choice id="v_finish" val="a"><ChoiceValue id="a" val="0"/><ChoiceValue id="b" val="1"/></Choice>
  <Color id="v_colors" allowmultiplevalues="true" valR="0" valG="0" valB="0" valA="1"/>
  <DateTime id="v_date" val=""/>
  <Distance id="v_depth" unit="mm" val="0"/>
  <Float id="v_gloss" val="0"/>
  <Float id="v_weights" allowmultiplevalues="true"/>
  <Reference id="v_layer" allowconnectedassets="multiple"/>
  <String id="v_notes" allowmultiplevalues="true"/>
  <URL id="v_file" val=""/>
  <URL id="v_files" allowmultiplevalues="true"/>
  <Uuid id="v_uuid" val=""/>
  <Vector3 id="v_axis" valX="0" valY="0" valZ="0"/>)";

// In the order in which LoadSchemas() has to load them, as each later one names the one before it.
constexpr const char* kSchemas[] = {"SurfaceSchema", "MaterialSchema", "CoatedSchema"};
// A power of two, so that a colour gets its number back exactly: 5 is written as 5/16 = 0.3125,
// and 0.3125 * 16 is 5 again, with nothing lost when the cast cuts off the fraction.
constexpr int kNumbers = 16;
// A text tells its number by its length alone: 3 becomes 69 characters, and 69 / 23 is 3.
constexpr std::size_t kTextPerNumber = 23;

/// The values that are not all zeros, by property.
using Values = std::map<std::string, std::vector<int>>;

// An instance with its connected assets held by value, so later changes to a library's model
// cannot reach it.
struct Tree {
  std::string schema;
  Values values;
  std::map<std::string, Tree> connected;
};

// The flat form of a tree, as one entry of a Model: connections are names of other entries.
struct StoredPreset {
  std::string schema;
  Values values;
  std::map<std::string, std::string> connected;
};

using Model = std::map<std::string, StoredPreset>;

/// The preset `name` and all that it leads to; nothing if there is no such preset.
std::set<std::string> TreeNamesOf(const Model& model, const std::string& name) {
  std::set<std::string> names;
  for (std::vector<std::string> next = {name}; !next.empty();) {
    const auto preset = model.find(next.back());
    next.pop_back();
    // A name that was met before is not followed again, so presets that are linked twice are
    // walked once.
    if (preset == model.end() || !names.insert(preset->first).second) continue;
    for (const auto& [property, linked] : preset->second.connected) next.push_back(linked);
  }
  return names;
}

/// Stores a tree as a library does. A connected copy is named after its owner and property, with "_1", "_2",
/// ... appended while that name is taken: by another copy of the tree, by a preset outside the tree that the
/// top replaces, or by one in it that a preset which stays links.
class TreeStore {
 public:
  // The old tree has to be collected before Store() overwrites any of it. The top's own name
  // counts as taken from the start, so no copy can get it.
  TreeStore(Model& model, const std::string& name)
      : model_(model), old_tree_(TreeNamesOf(model, name)), taken_({name}) {}

  // Claims the name of a branch before going down into it, so owners choose before their branches
  // do. A tree stored as "p1" with v_map connected twice in a row gives "p1", "p1_v_map" and
  // "p1_v_map_v_map".
  void Store(const std::string& name, const Tree& tree) {
    StoredPreset preset{tree.schema, tree.values, {}};
    for (const auto& [property, branch] : tree.connected) {
      Store(preset.connected[property] = Claim(name + "_" + property), branch);
    }
    // Nothing is erased here: a preset of the old tree that no copy replaces stays in the model
    // under its name.
    model_[name] = preset;
  }

 private:
  // If "p_v_map" and "p_v_map_1" are both unavailable, the answer is "p_v_map_2". The name is
  // marked as taken at once, before its preset is written.
  std::string Claim(const std::string& wanted) {
    for (int number = 0;; ++number) {
      const std::string name = number == 0 ? wanted : wanted + "_" + std::to_string(number);
      const bool replaceable = old_tree_.contains(name) && !IsLinkedByAStayingPreset(name);
      if (taken_.contains(name) || (model_.contains(name) && !replaceable)) continue;
      taken_.insert(name);
      return name;
    }
  }

  // A preset stays if its name is not taken so far, which makes the order of claims count. When
  // "p" is stored again in the same shape, "p" is taken, so its link does not keep "p_v_map" from
  // being replaced; once that is claimed, its own link no longer protects "p_v_map_v_map" either.
  // All the names are used again.
  bool IsLinkedByAStayingPreset(const std::string& name) const {
    return std::ranges::any_of(model_, [&](const auto& entry) {
      return !taken_.contains(entry.first) &&
             std::ranges::any_of(entry.second.connected,
                                 [&](const auto& link) { return link.second == name; });
    });
  }

  Model& model_;
  const std::set<std::string> old_tree_;
  /// The names of the copies so far, which replace the presets that had them.
  std::set<std::string> taken_;
};

// Each tree needs a TreeStore of its own, as the old tree and the taken names hold for one top
// only.
void Store(Model& model, const std::string& name, const Tree& tree) {
  TreeStore(model, name).Store(name, tree);
}

// Throws if a name is missing, so a removed preset must also vanish from the links to it. The
// recursion ends because a copy's name is always longer than its owner's. A preset linked from two
// places appears twice in the tree.
Tree TreeOf(const Model& model, const std::string& name) {
  const StoredPreset& preset = model.at(name);
  Tree tree{preset.schema, preset.values, {}};
  for (const auto& [property, branch] : preset.connected) tree.connected[property] = TreeOf(model, branch);
  return tree;
}

std::string FileContent(int number) { return std::string(number * kTextPerNumber, 'f'); }

/// Plays a host that edits three libraries at random, and keeps plain models of what they must hold.
class RandomEditsTest : public ManagerTest, public testing::WithParamInterface<int> {
 protected:
  // `writing` decides what a save must answer. It starts as true because the constructor creates
  // the libraries instead of opening them.
  struct Library {
    std::string name;
    std::uint32_t embed_option = 0;
    Held<IAssetLibrary> open = nullptr;
    bool writing = true;
    Model edited = {};
    Model saved = {};
  };

  // Whoever changes `asset` must change `model` with it, as Check() compares them later.
  struct Instance {
    Held<IAssetInstance> asset;
    Tree model;
  };

  RandomEditsTest() {
    // Starts at 1, since the number 0 stands for an empty path and has no file.
    for (int number = 1; number < kNumbers; ++number) WriteFile(FilePath(number), FileContent(number));
    LoadSchemas();
    for (Library& library : libraries_) {
      library.open = Create(library.name + ".zip", library.name, library.embed_option);
      EXPECT_TRUE(Save(library.open));
    }
  }

  void TakeStep() {
    using Self = RandomEditsTest;
    // Repeated entries make a step likelier: of the 16, three store an instance and two save.
    static constexpr void (Self::*kSteps[])(Library&) = {
        &Self::MakeInstance,  &Self::TakeInstance, &Self::StoreInstance, &Self::StoreInstance,
        &Self::StoreInstance, &Self::CopyPreset,   &Self::RemovePreset,  &Self::EditInstance,
        &Self::SaveLibrary,   &Self::SaveLibrary,  &Self::Transfer,      &Self::GrowSchema,
        &Self::SwitchAccess,  &Self::Reload,       &Self::WalkIterator,  &Self::CloseOrRestart};
    Library& library = Pick(libraries_);
    // The steps rely on an open library and at least one instance, and CloseOrRestart() leaves
    // neither.
    if (!library.open) OpenLibrary(library);
    if (instances_.empty()) MakeInstance(library);
    (this->*Pick(kSteps))(library);
    // Not always, as checking loads every preset.
    if (library.open && OneIn(25)) Check(library);
  }

  void CheckFiles() {
    // Reopening sets `edited` back to `saved`, so this checks the files themselves and not what
    // was still unsaved.
    instances_.clear();
    for (Library& library : libraries_) {
      library.open.reset();
      OpenLibrary(library);
      Check(library);
      // The package must hold one entry for each preset, so leftovers of replaced or removed ones
      // would show.
      EXPECT_EQ(DecodePackage(ReadFile(Path(library.name + ".zip"))).size(), library.saved.size());
    }
  }

 private:
  // From 0 to limit - 1. The limit must not be 0, so Pick() needs a range that is not empty.
  int Below(std::size_t limit) { return static_cast<int>(random_() % limit); }
  bool OneIn(std::size_t cases) { return Below(cases) == 0; }
  // Returns a reference into the range, which lets Keep() assign to the picked element. Stepping
  // with std::next makes it work for maps too.
  template <class Range>
  auto Pick(Range& range) -> decltype(*std::begin(range)) {
    return *std::next(std::begin(range), Below(std::size(range)));
  }

  std::string FilePath(int number) const { return number ? Path(std::to_string(number) + ".png") : ""; }
  // Few names, "p0" to "p5", make steps collide often. One time in three it is a name already in
  // use, which may be that of a connected copy such as "p2_v_map".
  std::string PickName(const Library& library) {
    return !library.edited.empty() && OneIn(3) ? Pick(library.edited).first : "p" + std::to_string(Below(6));
  }

  void LoadSchemas() {
    LoadSchema(kSchemas[0], kBaseProperties);
    LoadSchema(kSchemas[1], kMaterialProperties, kSchemas[0]);
    LoadSchema(kSchemas[2], R"(<Float id="v_coat" val="0"/>)", kSchemas[1]);
  }

  // Turns a number into a value of the property's type; ReadElement() is its inverse, and the two
  // must change together. For 3, a text gets 69 characters, a colour 3/16 of green and a URI the
  // path of 3.png.
  bool WriteElement(const Held<IAssetInstance>& asset, const std::string& name, int number, std::size_t at) {
    const std::string text(number * kTextPerNumber, 't');
    switch (PropertyOf(asset, name).GetType()) {
      case Type::Boolean: return SetBoolean(asset, name, number != 0);
      case Type::Choice:
      case Type::Integer: return SetInteger(asset, name, number, at);
      case Type::Scalar: return SetScalar(asset, name, number, at);
      case Type::Color: return SetColor(asset, name, {0, double{1} * number / kNumbers, 0, 1}, at);
      case Type::Binary:
        return ValueOf<IProperty::IBinaryValue>(asset, name).Set(text.data(), text.size(), 0);
      case Type::Uri: return SetText(asset, name, FilePath(number), at);
      default: return SetText(asset, name, text, at);
    }
  }

  int ReadElement(const Held<IAssetInstance>& asset, const std::string& name, std::size_t at) {
    switch (PropertyOf(asset, name).GetType()) {
      // A reference has no number of its own; Check() looks at its connection instead.
      case Type::Reference: return 0;
      case Type::Boolean: return GetBoolean(asset, name);
      case Type::Choice:
      case Type::Integer: return GetInteger(asset, name, at);
      case Type::Scalar: return static_cast<int>(GetScalar(asset, name, at));
      case Type::Color: return static_cast<int>(GetColor(asset, name, at)[1] * kNumbers);
      case Type::Binary:
        return static_cast<int>(ValueOf<IProperty::IBinaryValue>(asset, name).GetSize(0) / kTextPerNumber);
      case Type::Uri: return ReadFileNumber(GetText(asset, name, at));
      default: return static_cast<int>(GetText(asset, name, at).size() / kTextPerNumber);
    }
  }

  // The number is what the file name starts with: std::stoi stops at the dot, so ".../7.png" gives
  // 7. This works for a path on disk and for the URI of an embedded file alike.
  int ReadFileNumber(const std::string& uri) {
    if (uri.empty()) return 0;
    const int number = std::stoi(uri.substr(uri.rfind('/') + 1));
    for (const Library& library : libraries_) {
      // A copied value goes on naming the library that embedded the file.
      if (&library == checked_ && uri.starts_with("qel:?asset=/" + library.name)) {
        EXPECT_EQ(ReadResource(library.open, uri), FileContent(number)) << uri;
      }
    }
    return number;
  }

  // Leaves out a value that is all zeros or has no elements, so that it equals an untouched
  // default: {0, 0} and {} are dropped, {0, 5} is kept. Erasing also removes what an earlier edit
  // had noted.
  static void Note(Values& values, const std::string& name, const std::vector<int>& numbers) {
    values[name] = numbers;
    if (std::ranges::all_of(numbers, [](int number) { return number == 0; })) values.erase(name);
  }

  // Gives about half of the values new contents and leaves the connections as they are.
  void Scramble(Instance& instance) {
    for (const std::string& name : PropertyNames(instance.asset)) {
      IProperty::IValue& value = ValueOf(instance.asset, name);
      const Type type = value.GetType();
      if (!name.starts_with("v_") || type == Type::Reference || OneIn(2)) continue;
      // Asks for 0 to 3 elements, but the loop goes by the dimension that the value then reports,
      // as not every property allows multiple values.
      value.SetDimension(Below(4));
      std::vector<int> numbers(value.GetDimension());
      for (std::size_t at = 0; at < numbers.size(); ++at) {
        // Only 0 and 1 survive the way through a Boolean, and v_finish has no other choices.
        numbers[at] = Below(type == Type::Boolean || type == Type::Choice ? 2 : kNumbers);
        EXPECT_TRUE(WriteElement(instance.asset, name, numbers[at], at)) << name;
      }
      Note(instance.model.values, name, numbers);
    }
  }

  // Each of the at most two connections is made one time in three, so an instance has fewer than
  // one branch on average and the recursion dies out.
  Instance RandomInstance() {
    const std::string schema = Pick(kSchemas);
    Instance instance{NewInstance(schema), {schema, {}, {}}};
    Scramble(instance);
    for (const char* property : {"v_map", "v_layer"}) {
      if (!instance.asset->FindProperty(Utf8(property)) || !OneIn(3)) continue;
      const Instance branch = RandomInstance();
      EXPECT_TRUE(Connect(instance.asset, property, branch.asset));
      instance.model.connected[property] = branch.model;
    }
    return instance;
  }

  // Reads the asset back through the same Note() that built the model, so both leave out the same
  // zeros. A failed assertion leaves only the current level of the recursion; the test's loop then
  // stops at the failure.
  void Check(const Held<IAssetInstance>& asset, const Tree& model) {
    ASSERT_TRUE(asset && asset->IsOfSchema(Utf8(model.schema)));
    Values values;
    for (const std::string& name : PropertyNames(asset)) {
      if (!name.starts_with("v_")) continue;
      std::vector<int> numbers(ValueOf(asset, name).GetDimension());
      for (std::size_t at = 0; at < numbers.size(); ++at) numbers[at] = ReadElement(asset, name, at);
      Note(values, name, numbers);
      // The count in the model is 0 or 1, so even v_layer, which allows several connections, must
      // have exactly what RandomInstance() gave it.
      ASSERT_EQ(PropertyOf(asset, name).GetConnectedAssetCount(), model.connected.count(name)) << name;
      if (model.connected.contains(name)) Check(Connected(asset, name), model.connected.at(name));
    }
    EXPECT_EQ(values, model.values);
  }

  void Check(const Library& library) {
    // Makes ReadFileNumber() compare the contents of the files embedded in this library. Instances
    // checked outside of this only have their numbers compared.
    checked_ = &library;
    std::vector<std::string> names;
    for (const auto& [name, preset] : library.edited) names.push_back(name);
    // Expects the names in the sorted order of the map.
    ASSERT_EQ(PresetNames(library.open), names);
    for (const std::string& name : names) {
      SCOPED_TRACE(library.name + " " + name);
      Check(Instantiate(library.open, name), TreeOf(library.edited, name));
    }
    checked_ = nullptr;
  }

  // Checks an instance as soon as it arrives, then holds at most four: a fifth takes the place of
  // a random one.
  void Keep(Instance instance) {
    Check(instance.asset, instance.model);
    if (instances_.size() < 4) return instances_.push_back(std::move(instance));
    Pick(instances_) = std::move(instance);
  }

  void OpenLibrary(Library& library) {
    using Manager = IAssetLibraryManager;
    // The first index is whether to write, the second whether to use a working copy.
    static constexpr IAssetLibrary* (Manager::*kOpens[2][2])(const core::string::IString&) = {
        {&Manager::OpenAssetLibrary, &Manager::OpenAssetLibraryWorkingCopy},
        {&Manager::OpenAssetLibraryForWriting, &Manager::OpenAssetLibraryWorkingCopyForWriting}};
    library.writing = !OneIn(4);
    const auto open = Pick(kOpens[library.writing]);
    library.open = Hold(Required((manager().*open)(Utf8(Path(library.name + ".zip"))), library.name));
    // Edits that were not saved before the library was closed are gone.
    library.edited = library.saved;
  }

  void MakeInstance(Library&) { Keep(RandomInstance()); }
  // Presets stored from this instance earlier must not change with it. Their models are copies, so
  // the next check of the library would tell.
  void EditInstance(Library&) { Scramble(Pick(instances_)); }

  void TakeInstance(Library& library) {
    if (library.edited.empty()) return;
    const std::string name = Pick(library.edited).first;
    Keep({Instantiate(library.open, name), TreeOf(library.edited, name)});
  }

  // Also done to a library opened for reading only: it must accept the preset in memory, and only
  // saving is refused.
  void StoreInstance(Library& library) {
    const Instance& instance = Pick(instances_);
    const std::string name = PickName(library);
    ASSERT_TRUE(library.open->CreatePreset(instance.asset.get(), Utf8(name), 1, 1));
    Store(library.edited, name, instance.model);
  }

  void CopyPreset(Library& library) {
    const Library& source = Pick(libraries_);
    if (!source.open || source.edited.empty()) return;
    const std::string from = Pick(source.edited).first;
    const std::string to = PickName(library);
    const auto identifier = Utf8(to);
    const bool is_free = !library.edited.contains(to);
    // Unlike CreatePreset(), a copy must not replace a preset: for a name in use the call answers
    // false and the model stays as it is.
    ASSERT_EQ(library.open->CopyAssetDefinition(Preset(source.open, from).get(), &identifier), is_free);
    // The tree is complete before Store() starts, so the source may be the same library.
    if (is_free) Store(library.edited, to, TreeOf(source.edited, from));
  }

  void RemovePreset(Library& library) {
    if (library.edited.empty()) return;
    // A copy of the name, since the entry it comes from is erased below.
    const std::string removed = Pick(library.edited).first;
    ASSERT_TRUE(library.open->RemovePreset(Preset(library.open, removed).release()));
    library.edited.erase(removed);
    // Only the links to the removed preset go; the presets that it led to itself remain.
    for (auto& [name, preset] : library.edited) {
      std::erase_if(preset.connected, [&](const auto& link) { return link.second == removed; });
    }
  }

  void SaveLibrary(Library& library) {
    // A library opened for reading refuses the save and keeps its edits, which a later switch to
    // writing can still bring into the file.
    ASSERT_EQ(Save(library.open), library.writing);
    if (library.writing) library.saved = library.edited;
  }

  // Sends an instance through a stream and back; it must return with the same values and
  // connections.
  void Transfer(Library&) {
    const Instance& instance = Pick(instances_);
    HostStream stream;
    auto name = Utf8();
    const auto serializer = Hold(manager().CreateAssetSerializer({}));
    ASSERT_TRUE(serializer->RegisterAsset(instance.asset.get(), name) && serializer->Serialize(&stream));
    const auto deserializer = Hold(manager().CreateAssetDeSerializer());
    ASSERT_TRUE(deserializer->Open(&stream, nullptr));
    // Passes a copy of the model, as Keep() may overwrite the very instance that `instance` refers
    // to.
    Keep({Hold(Required(deserializer->GetAsset(name), "the transferred asset")), instance.model});
  }

  /// A restart forgets the property, until a library that was saved with it is opened.
  void GrowSchema(Library&) {
    if (!OneIn(3)) return;
    const auto name = Utf8("v_" + std::to_string(random_()));
    const PropertyFlags flags = OneIn(3) ? PropertyFlags::DefinitionIteratorData : PropertyFlags::Public;
    // The default of 0 keeps all models right without a change, because Note() leaves zeros out.
    EXPECT_TRUE(Schema(Pick(kSchemas))->AddIntegerProperty(name, flags, Utf8(), 0, nullptr));
  }

  void SwitchAccess(Library& library) {
    IAssetLibrary* traded = library.open.get();
    ASSERT_TRUE(library.writing ? manager().ReopenAssetLibraryReadOnly(traded)
                                : manager().ReopenAssetLibraryForWriting(traded));
    // Only the access changes: `edited` keeps what has not been saved.
    library.writing = !library.writing;
  }

  void Reload(Library& library) {
    if (!library.open->IsWorkingCopy()) return;
    ASSERT_TRUE(library.open->Reload());
    library.edited = library.saved;
    // Instances are independent of the library's edits, so dropping those must leave their values
    // alone.
    for (const Instance& instance : instances_) Check(instance.asset, instance.model);
  }

  // Takes one step of a walk that goes on across other steps, so presets come and go and libraries
  // close while the iterator is underway. It may belong to another library than `library`. Its
  // answers are not compared with a model.
  void WalkIterator(Library& library) {
    if (iterator_ && iterator_->Next()) {
      Hold(iterator_->GetDefinition());
    } else {
      iterator_ = Hold(library.open->GetAssetDefinitionIterator());
    }
  }

  void CloseOrRestart(Library& library) {
    instances_.clear();
    library.open.reset();
    if (!OneIn(3)) return;
    // For a restart, everything obtained from the old manager is let go first: instances, iterator
    // and all libraries. The schemas must be loaded again before TakeStep() reopens a library.
    iterator_.reset();
    for (Library& other : libraries_) other.open.reset();
    RestartManager();
    LoadSchemas();
  }

  std::mt19937 random_{static_cast<std::uint32_t>(GetParam())};
  std::array<Library, 3> libraries_ = {Library{"linking"}, Library{"embedding", kEmbedFiles},
                                       Library{"hoarding", kEmbedFiles | kEmbedEverything}};
  // Set only while Check() goes through a library.
  const Library* checked_ = nullptr;
  std::vector<Instance> instances_;
  Held<IAssetDefinition::IIterator> iterator_;
};

TEST_P(RandomEditsTest, LibrariesHoldWhatTheModelsDo) {
  // Stops after the first step that fails, as the models no longer match from there on and later
  // failures would only follow from it.
  for (int step = 0; step < 250 && !HasFailure(); ++step) {
    SCOPED_TRACE(step);
    TakeStep();
  }
  CheckFiles();
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditsTest, testing::Range(0, 2));

}  // namespace
}  // namespace quorvane::platform::assets
