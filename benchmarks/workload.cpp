/*
 * Plays a host that creates, reads and edits a library of presets, with one public method for each
 * kind of work. The constructor writes a schema and starts the manager. The list of fields made on
 * that occasion drives both the writing and the reading of values, so the two agree on names and
 * kinds. A task opens the library through Open, walks the presets or finds one by its numbered
 * name, and finishes with Save if it has changed anything. The open library is kept between calls,
 * and a refusal leaves as an exception from Check.
 */
#include "workload.h"

#include <stdexcept>

#include <benchmark/benchmark.h>

#include "helpers/schemas.h"

namespace bench {
namespace {

using IProperty = assets::IPropertyTable::IProperty;
using test::Hold;

constexpr const char* kSchema = "BenchmarkSchema";

void Check(bool succeeded, const char* action) {
  if (!succeeded) throw std::runtime_error(std::string("cannot ") + action);
}

// Numbers run from 0 to one below the preset count, so 1000 presets are Preset-0 to Preset-999.
// Creating, finding and replacing all rely on this one spelling.
UTF8String PresetName(std::int64_t number) { return UTF8String("Preset-" + std::to_string(number)); }

}  // namespace

Workload::Workload(const std::string& path, std::int64_t preset_count)
    : path_(path), preset_count_(preset_count) {
  DescribeFields();
  manager_.Initialize();
}

Workload::~Workload() {
  // Members are destroyed only after this body, so without the reset the library would be closed
  // when the manager has already shut down.
  library_.reset();
  manager_.Shutdown();
}

void Workload::CreateAndSave() {
  assets::IAssetSchema* schema = manager_.LoadSchema(UTF8String(kSchema), UTF8String(schema_folder_.path()));
  Check(schema, "load the schema");
  Open(manager_.CreateAssetLibrary(path_, /*embed_option=*/0));
  for (std::int64_t number = 0; number < preset_count_; ++number) {
    // Held for one round only, so the instances do not pile up while the library grows.
    const auto instance = Hold(manager_.CreateAssetInstance(schema, UTF8String(), UTF8String()));
    SetRandomValues(*instance);
    Check(library_->CreatePreset(instance.get(), PresetName(number), /*hidden=*/false), "add a preset");
  }
  Save();
}

void Workload::OpenAndList() {
  Open(manager_.OpenAssetLibrary(path_));
  std::int64_t count = 0;
  UTF8String identifier;
  const auto presets = Hold(library_->GetAssetDefinitionIterator());
  // A new iterator already stands on the first preset, and Next tells whether there is another.
  // With three presets it answers true, true, false, and the count ends at 3. The check for an
  // empty library has to come first, as the body runs before Next.
  for (bool more = !presets->IsEmpty(); more; more = presets->Next(), ++count) presets->GetName(identifier);
  Check(count == preset_count_, "list every preset");
}

void Workload::OpenAndReadOne() {
  Open(manager_.OpenAssetLibrary(path_));
  // The middle preset, for instance Preset-500 of 1000. The iterator is a temporary that lives
  // until the end of the statement, long enough for ReadValues.
  ReadValues(*FindPreset(preset_count_ / 2));
}

void Workload::OpenAndReadAll() {
  Open(manager_.OpenAssetLibrary(path_));
  const auto presets = Hold(library_->GetAssetDefinitionIterator());
  for (bool more = !presets->IsEmpty(); more; more = presets->Next()) ReadValues(*presets);
}

void Workload::EditOneAndSave() {
  // Repeated calls edit and save the same open library, so only the first one pays for opening it.
  if (!library_) Open(manager_.OpenAssetLibraryForWriting(path_));
  Edit(preset_count_ / 2);
  Save();
}

void Workload::EditAllAndSave() {
  Open(manager_.OpenAssetLibraryForWriting(path_));
  for (std::int64_t number = 0; number < preset_count_; ++number) Edit(number);
  Save();
}

// Makes 16 + 8 + 6 + 4 + 6 = 40 fields, named like surface_Float0 to surface_Float15. Each name
// goes both into the list of fields and into the schema as an id, which is how FindProperty can
// find it later.
void Workload::DescribeFields() {
  static constexpr struct {
    Kind kind;
    int count;
    const char* element;
    const char* attributes;
  } kFieldGroups[] = {
      {Kind::kScalar, 16, "Float", R"(val="0")"},
      {Kind::kColor, 8, "Color", R"(valR="0" valG="0" valB="0" valA="1")"},
      {Kind::kBoolean, 6, "Boolean", R"(val="false")"},
      {Kind::kInteger, 4, "Integer", R"(val="0")"},
      {Kind::kString, 6, "String", R"(val="")"},
  };

  std::string xml;
  for (const auto& [kind, count, element, attributes] : kFieldGroups) {
    for (int number = 0; number < count; ++number) {
      const std::string name = std::string("surface_") + element + std::to_string(number);
      fields_.push_back({kind, UTF8String(name)});
      xml += std::string("<") + element + " id=\"" + name + "\" " + attributes + "/>";
    }
  }
  schema_folder_.Write("CommonSchema.xml", test::kCommonSchemaXml);
  schema_folder_.Write(std::string(kSchema) + ".xml", test::SchemaXml(kSchema, xml));
}

void Workload::Open(assets::IAssetLibrary* library) {
  // Checked before the reset, so a failed opening throws and leaves the library held so far as it
  // is.
  Check(library, "open the library");
  library_.reset(library);
}

void Workload::Save() { Check(manager_.SaveAssetLibrary(library_.get()), "save"); }

// The generator has its default seed, so every Workload draws the same sequence and runs can be
// compared. Fractions lie in [0, 1), and integers take the low 32 bits of a draw. The casts are
// unchecked and rely on the kind noted by DescribeFields.
void Workload::SetRandomValues(assets::IAssetInstance& instance) {
  const auto fraction = [this] { return std::uniform_real_distribution<>()(random_); };
  const auto number = [this] { return static_cast<std::int32_t>(random_()); };
  const auto set = [&](Kind kind, IProperty::IValue* value) {
    switch (kind) {
      case Kind::kScalar: return static_cast<IProperty::IScalarValue*>(value)->Set(fraction(), 0);
      case Kind::kColor:
        return static_cast<IProperty::IColorValue*>(value)->Set(fraction(), fraction(), fraction(),
                                                                fraction(), 0);
      case Kind::kBoolean: return static_cast<IProperty::IBooleanValue*>(value)->Set(number() < 0, 0);
      case Kind::kInteger: return static_cast<IProperty::IIntegerValue*>(value)->Set(number(), 0);
      case Kind::kString:
        return static_cast<IProperty::IStringValue*>(value)->Set(UTF8String(std::to_string(number())), 0);
    }
    // Reached only by a kind without a case, which Check then reports as a failure.
    return false;
  };
  for (const auto& [kind, name] : fields_) {
    Check(set(kind, instance.FindProperty(name)->GetValue()), "set a value");
  }
}

void Workload::ReadValues(assets::IAssetDefinition::IIterator& at) const {
  const auto preset = Hold(at.GetDefinition());
  Check(preset != nullptr, "read a preset");
  double red = 0, green = 0, blue = 0, alpha = 0, sum = 0;
  UTF8String text;
  for (const auto& [kind, name] : fields_) {
    const IProperty::IValue* value = preset->FindProperty(name)->GetValue();
    switch (kind) {
      case Kind::kScalar: sum += static_cast<const IProperty::IScalarValue*>(value)->Get(0); break;
      case Kind::kColor:
        static_cast<const IProperty::IColorValue*>(value)->Get(red, green, blue, alpha, 0);
        break;
      case Kind::kBoolean: sum += static_cast<const IProperty::IBooleanValue*>(value)->Get(0); break;
      case Kind::kInteger: sum += static_cast<const IProperty::IIntegerValue*>(value)->Get(0); break;
      case Kind::kString: static_cast<const IProperty::IStringValue*>(value)->Get(text, 0); break;
    }
  }
  // Keeps the compiler from dropping the additions, as nothing else uses the sum.
  benchmark::DoNotOptimize(sum);
}

void Workload::Edit(std::int64_t number) {
  // The iterator and the definition are temporaries given back at the end of this statement. Only
  // the instance is kept.
  const auto instance = Hold(Hold(FindPreset(number)->GetDefinition())->CreateInstance());
  SetRandomValues(*instance);
  // Goes in under the name the preset already has, so the number of presets should stay the same.
  Check(library_->CreatePreset(instance.get(), PresetName(number), /*version=*/1, /*revision=*/2),
        "replace a preset");
}

test::Held<assets::IAssetDefinition::IIterator> Workload::FindPreset(std::int64_t number) const {
  return Hold(library_->GetAssetDefinitionIteratorById(PresetName(number)));
}

}  // namespace bench
