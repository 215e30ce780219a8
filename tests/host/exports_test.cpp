#include <regex>
#include <sstream>
#include <string>
#include <string_view>

#include <gmock/gmock.h>

#include "helpers/process.h"
#include "quorvane/platform/assets/calyxon.h"

namespace test {
namespace {

using quorvane::platform::assets::IAssetLibraryManager;

TEST(ExportsTest, OnlyThePublicInterfaceIsExported) {
  const std::regex public_name(
      "(vtable for |typeinfo for |typeinfo name for )?quorvane::platform::("
      "core::string::(IString|UTF8String|WideString)|core::io::IData[A-Za-z]+|core::memory::IPointerCounter|"
      "assets::(I(Asset[A-Za-z]+|PropertyTable|SchemaBatchLoader|PathResolver|Localization|"
      "LocalizationManager|"
      "LegacyXrefResolver)|ReportSink|SetReportSink|GetIAssetLibraryManager))\\b.*");

  const ToolResult symbols = RunTool({"nm", "-D", "--defined-only", "--demangle", "-j", SHARED_LIBRARY});
  ASSERT_THAT(symbols.output, testing::HasSubstr("GetIAssetLibraryManager()"));
  std::istringstream lines(symbols.output);
  for (std::string symbol; std::getline(lines, symbol);) {
    EXPECT_TRUE(regex_match(symbol, public_name)) << symbol;
  }
}

TEST(ExportsTest, EveryFactoryAndIdentifierCanBeLinked) {
  using namespace quorvane::platform;
  using IProperty = assets::IPropertyTable::IProperty;
  const core::string::UTF8String name("name");

  EXPECT_TRUE(IProperty::IChoiceList::Create()->AddChoice(IProperty::IChoice::Create(name, 0, name)));
  EXPECT_TRUE(IProperty::IBounds::Create(false, 0, false, false, 0, false, 0, true)->IsPercentage());
  assets::ISchemaBatchLoader::Create()->Release();
  EXPECT_TRUE(assets::GetIAssetLibraryManager()->GetILocalizationManager().IsValid());
  EXPECT_TRUE(assets::GetIAssetLibraryManager()->Shutdown());

  EXPECT_TRUE(IAssetLibraryManager::kSystemLibraryIdentifier ==
              std::u16string_view(u"314DE259-5443-4621-BFBD-1730C6CC9AE9"));
  EXPECT_TRUE(IAssetLibraryManager::kSystemPhysicalLibraryIdentifier ==
              std::u16string_view(u"AD121259-C03E-4A1D-92D8-59A22B4807AD"));
}

}  // namespace
}  // namespace test
