// An XLIFF file with the messages of a library.

#include "harness.h"
#include "samples.h"

namespace fuzz {

using test::Utf8;

void Run(Host& host, const std::string& input) {
  host.folder_.Write(std::string("library-") + kLocale + ".xlf", input);
  const auto library = Utf8(host.Path("library.zip"));
  auto messages = host.manager().GetILocalizationManager();
  Attempt([&] { messages.CreateILocalization(Utf8(kLocale), library); });

  // The messages before a fault stay available, and the file is not read again.
  const auto key = Utf8("Oak");
  auto message = Utf8();
  const bool found = messages.GetLocalizedMessage(message, Utf8(kLocale), key);
  EXPECT_EQ(found, messages.GetILocalization(Utf8(kLocale), library).HasLocalizedMessage(key));
  EXPECT_NE(found, message.isEmpty());
}

void Mutate(std::string& input, Random& random) {
  if (OneIn(2, random)) return MutateBytes(input);
  MutateXml(input, random);
}

}  // namespace fuzz
