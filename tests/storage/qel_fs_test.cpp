/*
 * Checks a file system that lies over another one and keeps XML parts beside the stored files:
 * core.xml for the properties of a folder, cnx.xml for its links to children, and two parts at the
 * root for the content types and the package. Properties go in and out through the option calls
 * and reach the storage with a flush, and a second QelFs over the same storage reads them back.
 * The tests compare both sides: the decoded names that callers see, with the parts hidden, and the
 * encoded names and parts that are really stored.
 */
#include "calyxon4/storage/qel_fs.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calyxon4/services/xml_text.h"
#include "helpers/file_systems.h"
#include "helpers/files.h"
#include "helpers/process.h"
#include "helpers/throws.h"
#include "helpers/zip_tool.h"

namespace quorvane::platform::assets {
namespace {

using namespace torvek::fs;
using test::Get;
using test::NamesIn;
using test::Put;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

const std::string kDeclaration = R"(<?xml version="1.0" encoding="utf-8" ?>)";
// Each constant extends the one before, so their order matters: they are initialised from top to
// bottom. This one and the next leave their elements open, and the expected texts close them.
const std::string kRoot = kDeclaration + R"(<root version="1" name="root">)";
const std::string kNode =
    kRoot + R"(<group name="content"><node name="asset" class="schema.quorvane.package.1.asset">)";

/// The property as "type:value", or "none".
std::string Property(QelFs& fs, VfsOptionId id, const char* path, const char* name) {
  const rux::any answer = fs.getOption(id, rux::any(rux::option_key{path, name}));
  const auto* value = rux::any_cast<rux::option_value>(&answer);
  // The joined text is a temporary that lives until the return statement ends, so the result is
  // copied from it in time.
  return value ? (value->type + ":" + value->value).c_str() : "none";
}

bool SetProperty(QelFs& fs, VfsOptionId id, const rux::option_key& key, const rux::option_value& value) {
  const rux::any held(value);
  // The value is passed by address, and the answer holds a bool, false for example when a node
  // property is set on a file.
  return rux::any_cast<bool>(fs.setOption(id, rux::any(key), &held));
}

class QelFsTest : public testing::Test {
 protected:
  // Gives the root the identifier "ID", which the expected parts can then spell out. It also
  // appears in the core.xml of a subfolder.
  QelFsTest() { SetProperty(fs_, kNodePropertyOption, {"", "identifier"}, {"uuid", "ID"}); }

  /// The stored part, with T in place of each time.
  std::string Part(std::string_view path) {
    std::string xml = Get(stored_, path);
    for (std::size_t end = 0; (end = xml.find("</time>", end)) != std::string::npos;) {
      const std::size_t start = xml.rfind('>', end) + 1;
      // Checks the form of the time before it is masked, as the comparison no longer sees it:
      // date, "T", time, then "Z" or an offset.
      EXPECT_THAT(xml.substr(start, end - start),
                  testing::MatchesRegex("[0-9-]{10}T[0-9:]{8}(Z|[-+][0-9:]{5})"));
      xml.replace(start, end - start, "T");
      // The "T" is at start and its closing tag at start + 1, so the search resumes inside that
      // tag and finds the next one.
      end = start + 2;
    }
    return xml;
  }

  // Declared before fs_, which points to it, so that it is built first and destroyed last.
  InMemory stored_{"stored"};
  QelFs fs_{&stored_, "package"};
};

TEST_F(QelFsTest, NewPackageWritesItsThreeParts) {
  // Neither the construction nor the property set by the fixture writes anything before the first
  // flush.
  EXPECT_THAT(NamesIn(stored_), IsEmpty());
  fs_.flush();
  EXPECT_THAT(NamesIn(stored_),
              ElementsAre("[Content_Types].xml", "core.xml", "quorvane-design-package.xml"));
  EXPECT_EQ(Part("core.xml"), kNode + R"(<time name="created">T</time><uuid name="identifier">ID</uuid>)"
                                      R"(<string name="last saved"></string><bool name="read only">0</bool>)"
                                      R"(<time name="updated">T</time><uint32 name="updates">1</uint32>)"
                                      "</node></group></root>");
  EXPECT_EQ(Part("[Content_Types].xml"),
            kDeclaration + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                           R"(<Default Extension="xml" ContentType="application/xml"/></Types>)");
  EXPECT_THAT(Part("quorvane-design-package.xml"),
              testing::EndsWith("/design-package/2009</format></formats>"));
}

TEST_F(QelFsTest, FoldersAndFilesAreDescribedByTheirParts) {
  Put(fs_, "a/b.png", "");
  Put(fs_, "c/plain", "");
  fs_.flush();
  EXPECT_EQ(Part("cnx.xml"),
            kRoot + R"(<group name="default"><link name="a"></link><link name="c"></link></group></root>)");
  // The link is named "b", without the extension. The full name is kept in the "name" property,
  // and the type follows from the extension.
  EXPECT_EQ(
      Part("a/cnx.xml"),
      kRoot + R"(<group name="default"><link name="b" class="schema.quorvane.data.1.resource">)"
              R"(<time name="created">T</time><bool name="interop content">0</bool>)"
              R"(<uri name="name">b.png</uri><string name="type">image/png</string></link></group></root>)");
  EXPECT_EQ(Part("a/core.xml"), kNode + R"(<uuid name="identifier">ID</uuid><time name="created">T</time>)"
                                        R"(<string name="name">a</string><time name="updated">T</time>)"
                                        R"(<uint32 name="updates">1</uint32></node></group></root>)");
  // The empty extension comes from "c/plain", whose name has no dot.
  EXPECT_THAT(Part("[Content_Types].xml"),
              HasSubstr(R"(<Default Extension="" ContentType="application/octet-stream"/>)"
                        R"(<Default Extension="png" ContentType="image/png"/>)"));
}

TEST_F(QelFsTest, OnlyTheTopLegacyFolderGetsTheFixedTables) {
  recursive_create_dir(fs_, "yxo/yxo");
  fs_.flush();
  EXPECT_THAT(
      Part("yxo/core.xml"),
      testing::EndsWith(R"(</node></group><group name="yxo"><table name="kyxovector4">)"
                        R"(<double name="values">0 0 0 0</double></table><table name="kyxovector2">)"
                        R"(<double name="values">0 0</double></table><table name="triangle attributes">)"
                        R"(<double name="per-vtx normals">0 0 0 0 0 0 0 0 0 0 0 0</double>)"
                        R"(<double name="per-vtx colors">0 0 0 0 0 0 0 0 0 0 0 0</double>)"
                        "</table></group></root>"));
  // The inner folder has the same name but is not at the top, so it gets no tables.
  EXPECT_THAT(Part("yxo/yxo/core.xml"), Not(HasSubstr("<table")));

  QelFs reopened(&stored_, "package");
  // The tables are written only: reading the package does not turn them into properties of the
  // folder.
  EXPECT_EQ(Property(reopened, kNodePropertyOption, "yxo", "values"), "none");
}

TEST_F(QelFsTest, PartsAreHidden) {
  Put(fs_, "x/a.png", "");
  fs_.flush();
  EXPECT_THAT(NamesIn(fs_), ElementsAre("x"));
  EXPECT_THAT(NamesIn(fs_, "x"), ElementsAre("a.png"));
  // A listed node must name this file system and not the one below, or a caller who follows it
  // would get past the hiding.
  EXPECT_EQ(fs_.listChildren("x").begin()->fs, &fs_);
  // After the flush these parts exist in the storage. Here they count as missing when looked up,
  // opened or removed, and as invalid paths when something would create or change them.
  for (const char* part : {"x/core.xml", "x/cnx.xml", "[Content_Types].xml", "quorvane-design-package.xml"}) {
    SCOPED_TRACE(part);
    EXPECT_EQ(fs_.entryState(part).state, state_not_found);
    EXPECT_FALSE(fs_.openArchive(part, VfsOpenMode::read, VfsOpenFlag::must_exist));
    EXPECT_EQ(fs_.removeEntry(part), fs_not_found);
    EXPECT_EQ(fs_.makeDirectory(part), fs_invalid_path);
    EXPECT_EQ(fs_.copyFrom("x/a.png", part), fs_invalid_path);
    EXPECT_EQ(fs_.truncateFile(part, 0), fs_invalid_path);
  }
}

TEST_F(QelFsTest, RemovalTakesThePartsAndPropertiesAlong) {
  Put(fs_, "x/a.png", "");
  fs_.flush();
  EXPECT_EQ(fs_.removeEntry("x"), fs_dir_not_empty);
  EXPECT_EQ(fs_.removeEntry("x/a.png"), fs_ok);
  EXPECT_EQ(Property(fs_, kLinkPropertyOption, "x/a.png", "type"), "none");
  // With a.png gone the folder counts as empty although its parts are still stored. They are
  // removed with it, as the check of the storage shows.
  EXPECT_EQ(fs_.removeEntry("x"), fs_ok);
  EXPECT_EQ(Property(fs_, kNodePropertyOption, "x", "name"), "none");
  EXPECT_FALSE(stored_.entryState("x").exists());

  // The root itself cannot be removed, and its parts stay.
  EXPECT_EQ(fs_.removeEntry(""), fs_invalid_path);
  EXPECT_TRUE(stored_.entryState("core.xml").exists());
}

TEST_F(QelFsTest, NamesAreStoredEncoded) {
  Put(fs_, "my folder/50% gr\xC3\xBCn", "content");
  EXPECT_EQ(fs_.truncateFile("my folder/50% gr\xC3\xBCn", 3), fs_ok);
  // The space is stored as %20, the percent sign as %25 and the two UTF-8 bytes of the umlaut as
  // %C3%BC. The cut to 3 bytes leaves "con".
  EXPECT_EQ(Get(stored_, "my%20folder/50%25%20gr%C3%BCn"), "con");
  EXPECT_THAT(NamesIn(fs_, "my folder"), ElementsAre("50% gr\xC3\xBCn"));
  EXPECT_EQ(fs_.entryState("my folder").node.path, "my folder");
  EXPECT_EQ(fs_.copyFrom("/my folder/x", "copy"), fs_invalid_path);
}

TEST_F(QelFsTest, OptionsNeedTheirTypesAndAFolder) {
  Put(fs_, "file", "");
  EXPECT_FALSE(SetProperty(fs_, kNodePropertyOption, {"file", "p"}, {"string", "v"}));
  EXPECT_EQ(Property(fs_, kNodePropertyOption, "file", "p"), "none");
  // An id that is neither of the two property options sets a link property, but reading with that
  // id finds nothing. A link property does not need its path to exist.
  EXPECT_TRUE(SetProperty(fs_, VfsOptionId{7}, {"missing", "p"}, {"string", "v"}));
  EXPECT_EQ(Property(fs_, kLinkPropertyOption, "missing", "p"), "string:v");
  EXPECT_EQ(Property(fs_, VfsOptionId{7}, "missing", "p"), "none");

  const rux::any key(rux::option_key{"", "p"});
  EXPECT_TRUE(fs_.setOption(kNodePropertyOption, key, nullptr).empty());
  // The key stands in for a value of the wrong type. Like the missing value above, it gives an
  // empty answer.
  EXPECT_TRUE(fs_.setOption(kNodePropertyOption, key, &key).empty());
  EXPECT_TRUE(fs_.getOption(VfsOptionId::kReadOnly, {}).empty());
}

TEST_F(QelFsTest, LinkNameSurvivesReopeningButNotReading) {
  Put(fs_, "b.png", "");
  // An empty property name sets the name of the link itself, which cannot be read back as a
  // property.
  SetProperty(fs_, kLinkPropertyOption, {"b.png", ""}, {"", "b_png"});
  SetProperty(fs_, kLinkPropertyOption, {"b.png", "type"}, {"string", "mine"});
  SetProperty(fs_, kLinkPropertyOption, {"b.png", "extra"}, {"string", "kept"});
  EXPECT_EQ(Property(fs_, kLinkPropertyOption, "b.png", ""), "none");
  fs_.flush();

  QelFs reopened(&stored_, "package");
  // This flush comes without any access to the file, so the link keeps its given name and type.
  reopened.flush();
  EXPECT_THAT(Part("cnx.xml"), HasSubstr(R"(<link name="b_png" )"));
  EXPECT_EQ(Property(reopened, kLinkPropertyOption, "b.png", "type"), "string:mine");

  // Reading the file has its link described anew: the name and type are derived from "b.png"
  // again, while the property "extra" stays.
  Get(reopened, "b.png");
  reopened.flush();
  EXPECT_THAT(Part("cnx.xml"), HasSubstr(R"(<link name="b" )"));
  EXPECT_EQ(Property(reopened, kLinkPropertyOption, "b.png", "type"), "string:image/png");
  EXPECT_EQ(Property(reopened, kLinkPropertyOption, "b.png", "extra"), "string:kept");
}

TEST_F(QelFsTest, PropertiesComeBackDecodedAndAlwaysReadable) {
  const struct {
    const char* name;
    const char* written;
    // What the reopened package answers. "a%20b" is decoded, but a value that would decode to a
    // control character stays as written, %20 included. Raw bytes that XML text cannot hold come
    // back escaped, 0x01 as %01 and 0xFF as %FF.
    const char* read;
  } kCases[] = {
      {"", "no name", "no name"},
      {"empty", "", ""},
      {"<\"&>", "a & <b>\nc", "a & <b>\nc"},
      {"escape", "a%20b", "a b"},
      {"escaped control", "a%20%01", "a%20%01"},
      {"control", "a\x01", "a%01"},
      {"not UTF-8", "a\xFF", "a%FF"},
  };
  fs_.makeDirectory("my folder");
  for (const auto& row : kCases) {
    SetProperty(fs_, kNodePropertyOption, {"my folder", row.name}, {"string", row.written});
  }
  fs_.flush();
  // A property without a name is written without the name attribute.
  EXPECT_THAT(Part("my%20folder/core.xml"), HasSubstr(R"(<string locale="en-us">no name</string>)"));

  QelFs reopened(&stored_, "package");
  EXPECT_EQ(Property(reopened, kNodePropertyOption, "", "identifier"), "uuid:ID");
  for (const auto& row : kCases) {
    EXPECT_EQ(Property(reopened, kNodePropertyOption, "my folder", row.name),
              std::string("string:") + row.read);
  }
}

TEST_F(QelFsTest, StoredNamesCannotMakeTheWalksEndless) {
  // Decoded, these are "/", "a/b" and "core.xml": a separator inside a name, or the name of a
  // part. None of them may show up in the listing.
  for (const char* name : {"%2F", "a%2Fb", "%63ore.xml"}) Put(stored_, std::string(name) + "/f", "");
  // The explicit length is needed because the name starts with a zero byte, which would otherwise
  // end the string.
  Put(stored_, std::string("\0/f", 3), "");
  for (std::size_t depth = 1; depth < 64; ++depth) {
    // %64 is an encoded "d", so where a folder "d" is stored beside it, two stored names show as
    // one. A walk that followed both at each level would double its work up to 63 times.
    recursive_create_dir(stored_, test::NestedPath(depth) + "/%64");
  }
  EXPECT_THAT(NamesIn(fs_), ElementsAre("d"));
  fs_.flush();

  EXPECT_EQ(recursive_create_dir(fs_, test::NestedPath(300, "e")), fs_invalid_path);
  // The refused path of 300 levels must not leave anything behind that makes the flush fail.
  EXPECT_NO_THROW(fs_.flush());
}

TEST_F(QelFsTest, PartsThatCannotBeReadOrWrittenThrow) {
  // A folder takes the place of the part, so it cannot be written.
  stored_.makeDirectory("core.xml");
  EXPECT_THAT([&] { fs_.flush(); }, test::ThrowsAt<qel_package_error>(299));
  Put(stored_, "a/cnx.xml", "<root>");
  // The parts are read during construction, so the unclosed root element is reported there and not
  // at a later access.
  EXPECT_THROW(QelFs(&stored_, "package"), xml_malformed_ex);
}

TEST_F(QelFsTest, KeepsItsPropertiesOverAnotherFileSystemAndWritesOnlyAWritableOne) {
  // Over read-only storage the flush writes nothing and does not throw.
  stored_.setOption(VfsOptionId::kReadOnly, rux::any(true), nullptr);
  fs_.flush();
  EXPECT_THAT(NamesIn(stored_), IsEmpty());

  InMemory other("other");
  fs_.SetUnderlying(&other);
  fs_.flush();
  // The identifier was set while the first storage was in use, so it must have been kept in
  // memory.
  EXPECT_THAT(Get(other, "core.xml"), HasSubstr(">ID<"));
}

TEST(QelFs, DamagedPartThatIsNeverReadDoesNotPreventSaving) {
  std::string bytes =
      test::MakeZip({{"[Content_Types].xml", "payload"}, {"f", "x"}}, test::ZipMethod::kStored);
  // The entry is stored uncompressed, so its text can be found and altered in the zip, and its
  // checksum no longer matches. The flush replaces this part without reading it.
  bytes[bytes.find("payload")] = 'P';
  test::MemoryZip zip(bytes);
  QelFs(&zip.fs, "package").flush();

  test::MemoryZip saved(test::ContentOf(*zip.package));
  EXPECT_THAT(Get(saved.fs, "[Content_Types].xml"), HasSubstr("<Types "));
  EXPECT_EQ(Get(saved.fs, "f"), "x");
}

TEST(QelFs, OddNamesGiveAPackageThatOtherToolsAccept) {
  test::MemoryZip zip;
  QelFs fs(&zip.fs, "package");
  SetProperty(fs, kNodePropertyOption, {"", "identifier"}, {"uuid", "<&>"});
  // The first path contains the text "%01" and the second the control character itself, so the two
  // need different stored names. The content repeats the path, which would reveal a mix-up when it
  // is read back.
  for (const char* path : {"a%01/b%01.c%01", "a\x01/b\x01.c\x01", "<&\">/<&\">.<&\">"}) Put(fs, path, path);
  fs.makeDirectory("empty");
  fs.flush();

  const std::string bytes = test::ContentOf(*zip.package);
  EXPECT_TRUE(test::UnzipAccepts(bytes));
  const test::TempFolder folder;
  for (const auto& [name, content] : test::ZipFiles(bytes)) {
    if (!name.ends_with(".xml")) continue;
    // Each XML part must be well-formed for an independent parser, even with markup characters in
    // names and in the identifier.
    EXPECT_EQ(test::RunTool({"xmllint", "--noout", folder.Write("part", content)}).exit_code, 0) << name;
  }
  test::MemoryZip reloaded(bytes);
  QelFs reopened(&reloaded.fs, "package");
  EXPECT_EQ(Get(reopened, "a\x01/b\x01.c\x01"), "a\x01/b\x01.c\x01");
  // The folder has no files, yet it survives saving and loading.
  EXPECT_TRUE(reopened.entryState("empty").is_dir());
}

}  // namespace
}  // namespace quorvane::platform::assets
