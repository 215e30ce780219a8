// A rules file, which turns metals of several types and finishes into generic materials.

#include "harness.h"
#include "host_work.h"
#include "samples.h"

namespace fuzz {

using namespace test;

constexpr int kMetalTypes = 8;
constexpr int kMetalFinishes = 5;

void Run(Host& host, const std::string& input) {
  ASSERT_TRUE(LoadSchemas(SampleSchemas()));
  host.folder_.Write(kRulesFile, input);
  host.manager().GetPathResolver()->AddSearchPath(Utf8(host.folder_.path()));
  const auto metal = host.NewInstance("MetalSchema");
  Connect(metal, "metal_color", host.NewInstance("NoiseSchema"));

  auto shader = Utf8();
  auto tag = Utf8();
  if (!Attempt([&] { metal->ParseImplementation(Utf8("ImplementationGeneric"), shader, tag); })) return;
  for (int type = 0; type < kMetalTypes; ++type) {
    SetInteger(metal, "metal_type", type);
    SetInteger(metal, "metal_finish", static_cast<int>((type + input.size()) % kMetalFinishes));
    const auto generic = Hold(metal->GetGenericMaterial());
    if (generic && type == kMetalTypes - 1) Inspect(*generic);
  }
}

void Mutate(std::string& input, Random& random) { MutateXml(input, random); }

}  // namespace fuzz
