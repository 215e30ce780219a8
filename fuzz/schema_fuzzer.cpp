// A schema document: merged into the schemas of an open library, and stored there with a preset.

#include <optional>

#include "harness.h"
#include "helpers/host_stream.h"
#include "host_work.h"
#include "samples.h"

namespace fuzz {
namespace {

using namespace test;

constexpr char kFile[] = "library.zip";

/// The identifier of the schema; nothing if the document is none.
std::optional<std::string> ReadAlone(const std::string& document) {
  const auto loader = Hold(quorvane::platform::assets::ISchemaBatchLoader::Create());
  HostStream stream(document);
  IAssetSchema* schema = loader->LoadSchema(&stream);
  if (!schema) return std::nullopt;
  Inspect(*schema);
  HostStream written;
  schema->WriteXml(&written);
  return TextOf(schema, &IAssetSchema::GetId);
}

bool Merge(Host& host, const std::string& id, const std::string& document) {
  const std::vector<std::string>& known = SampleSchemas();
  host.folder_.Write("CommonSchema.xml", known[0]);
  host.folder_.Write("GenericSchema.xml", known[1]);
  const bool is_root = id == "CommonSchema";
  host.folder_.Write(is_root ? "CommonSchema.xml" : "Input.xml", document);
  return host.manager().LoadSchema(Utf8(is_root ? id : "Input"), Utf8(host.folder_.path()));
}

/// What the library holds after the save; nothing if it was refused.
std::optional<Contents> StoreWithPreset(Host& host, const std::string& id, const std::string& document) {
  const auto library = host.Create(kFile);
  AddPreset(library, kKeptPreset, host.NewInstance("GenericSchema"));
  Merge(host, id, document);

  bool saved = false;
  Attempt([&] {
    const auto instance = host.NewInstance(id);
    Inspect(*instance);
    AddPreset(library, "Added", instance);
  });
  Attempt([&] { saved = host.Save(library); });
  return saved ? std::optional(ReadContents(*library)) : std::nullopt;
}

}  // namespace

void Run(Host& host, const std::string& input) {
  const std::optional<std::string> id = ReadAlone(input);
  if (!id) return;
  ASSERT_TRUE(LoadSchemas(SampleSchemas()));
  if (const auto contents = StoreWithPreset(host, *id, input)) ExpectStored(host, kFile, *contents);
}

void Mutate(std::string& input, Random& random) { MutateXml(input, random); }

}  // namespace fuzz
