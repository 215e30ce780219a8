#include <string>

#include <gmock/gmock.h>

#include "helpers/manager_fixture.h"
#include "helpers/zip_tool.h"

namespace test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

class ExamplesTest : public ManagerTest {
 protected:
  void SetUp() override { ASSERT_EQ(RunTool({CREATE_LIBRARY, Path("demo.zip")}).exit_code, 0); }
};

TEST_F(ExamplesTest, ALibraryOfAnotherProcessNeedsNothingButItsFile) {
  const auto library = Open("demo.zip");
  const auto brass = Preset(library, "Brass");
  EXPECT_EQ(GetColor(brass, "color"), (Rgba{0.71, 0.65, 0.26, 1}));
  EXPECT_EQ(GetScalar(brass, "gloss"), 0.8);
  EXPECT_THAT(GetTexts(brass, "category"), testing::ElementsAre("Metal"));

  const std::string uri = GetText(Connected(Instantiate(library, "Tiles"), "color"), "image");
  EXPECT_THAT(uri, testing::StartsWith("qel:?asset=/"));
  EXPECT_EQ(ReadResource(library, uri), ReadFile(TestFile("../examples/data/checker.ppm")));
}

TEST_F(ExamplesTest, OutsideToolsAcceptThePackage) {
  const std::string zip = ReadFile(Path("demo.zip"));
  EXPECT_TRUE(UnzipAccepts(zip));
  std::vector<std::string> xmllint = {"xmllint", "--noout"};
  for (const auto& [name, content] : ZipFiles(zip)) {
    if (name.ends_with(".xml")) xmllint.push_back(folder_.Write("unpacked/" + name, content));
  }
  ASSERT_GT(xmllint.size(), 2);
  EXPECT_EQ(RunTool(xmllint).exit_code, 0);
}

TEST_F(ExamplesTest, TheListingShowsValuesAndConnections) {
  const ToolResult listing = RunTool({LIST_LIBRARY, Path("demo.zip")});
  EXPECT_EQ(listing.exit_code, 0);
  EXPECT_THAT(listing.output, HasSubstr("Slate (SurfaceSchema)\n"));
  EXPECT_THAT(listing.output, HasSubstr("  color = (0.25, 0.28, 0.31, 1)\n"));
  EXPECT_THAT(listing.output, HasSubstr("  color = (1, 1, 1, 1) <- Tiles"));
  EXPECT_THAT(listing.output, EndsWith("\n5 presets\n"));
}

TEST_F(ExamplesTest, TheListingGoesOnPastAPresetItCannotRead) {
  auto files = ZipFiles(ReadFile(Path("demo.zip")));
  ASSERT_EQ(std::erase_if(files, [](const auto& file) { return file.first.ends_with("/SurfaceSchema.xml"); }),
            1);

  const ToolResult listing = RunTool({LIST_LIBRARY, folder_.Write("damaged.zip", MakeZipOf(files))});
  EXPECT_EQ(listing.exit_code, 1);
  EXPECT_THAT(listing.output, HasSubstr("Brass ()\nChalk ()\n"));
  EXPECT_THAT(listing.output, HasSubstr("  size = 30\n"));
  EXPECT_THAT(listing.output, HasSubstr("\n5 presets\n"));
}

TEST_F(ExamplesTest, BothFailOnAFileTheyCannotUse) {
  EXPECT_EQ(RunTool({CREATE_LIBRARY, Path("demo.zip")}).exit_code, 1);
  EXPECT_EQ(RunTool({LIST_LIBRARY, Path("missing.zip")}).exit_code, 1);
  EXPECT_EQ(RunTool({LIST_LIBRARY, folder_.Write("text.zip", "no library")}).exit_code, 1);
}

}  // namespace
}  // namespace test
