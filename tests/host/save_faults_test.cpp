#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "helpers/child_process.h"
#include "helpers/legacy_scene.h"
#include "helpers/manager_fixture.h"
#include "host/fault_injector.h"

namespace test {
namespace {

using testing::IsSubsetOf;

/// A file's bytes; nothing if there is no file.
using Snapshot = std::optional<std::string>;

/// What each preset is: its gloss, and the embedded image of its texture if it has one.
using Content = std::map<std::string, std::pair<double, std::string>>;

constexpr char kFile[] = "library/materials.zip";
constexpr std::uint32_t kEmbed = 1;

/// The unit of st_blocks.
constexpr std::uintmax_t kBytesPerCountedBlock = 512;

/// A save allocates too often to try every turn.
constexpr std::size_t kAllocationStep = 293;

enum class Job {
  kFirstSave,       ///< Of a created library.
  kSave,            ///< Of edits to a library whose other presets and whose image were never read.
  kConvert,         ///< Opening a legacy library for reading.
  kConvertAndSave,  ///< Opening it for writing, and saving.
};

struct Scenario {
  const char* name;
  Job job;
  bool on_working_copy;
};

constexpr Scenario kScenarios[] = {
    {"FirstSave", Job::kFirstSave, false},
    {"FirstSaveOfWorkingCopy", Job::kFirstSave, true},
    {"Save", Job::kSave, false},
    {"SaveOfWorkingCopy", Job::kSave, true},
    {"Conversion", Job::kConvert, false},
    {"ConversionOfWorkingCopy", Job::kConvert, true},
    {"ConversionAndSaveOfWorkingCopy", Job::kConvertAndSave, true},
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

Content NewContent(Job job) {
  switch (job) {
    case Job::kFirstSave:
      return {{"Red", {0.25, ""}}, {"Gone", {0, ""}}, {"Kept", {1, ""}}, {"Wall", {0.5, "image of bricks"}}};
    case Job::kSave:
      return {{"Red", {0.75, ""}},
              {"Kept", {1, ""}},
              {"Wall", {0.5, "image of bricks"}},
              {"Floor", {0.5, "image of tiles"}}};
    default: return {{"Red", {0.25, ""}}, {"Pink", {0.25, ""}}, {"Wall", {0.5, "image of bricks"}}};
  }
}

std::string EmbeddedImageOf(const Held<IAssetLibrary>& library, const Held<IAssetInstance>& material) {
  if (!material->FindProperty(Utf8("diffuse"))) return "";
  const std::string image = GetText(Connected(material, "diffuse"), "image");
  return image.starts_with("qel:") ? ReadResource(library, image) : "not embedded: " + image;
}

Content ContentOf(const Held<IAssetLibrary>& library) {
  Content content;
  for (const std::string& name :
       NamesOf(library->GetAssetDefinitionIteratorByType(Utf8("materialappearance")))) {
    const auto material = Instantiate(library, name);
    content[name] = {GetScalar(material, "gloss"), EmbeddedImageOf(library, material)};
  }
  return content;
}

/// Does a scenario's job over and over, each time in a new manager and with a fault at a later call.
class SaveFaultsTest : public DemoSchemasTest, public testing::WithParamInterface<Scenario> {
 protected:
  SaveFaultsTest() {
    std::filesystem::create_directory(Path("library"));
    folder_.Write("bricks.png", "image of bricks");
    folder_.Write("tiles.png", "image of tiles");
    old_file_ = MakeOldFile();
  }

  ~SaveFaultsTest() override { library_.reset(); }

  /// Disturbs call 0, call `step`, and so on, until the job is done before its turn comes.
  void DisturbInTurn(Fault fault, std::size_t step = 1) {
    std::size_t turn = 0;
    while (!HasFailure() && Disturb(fault, turn)) turn += step;
    EXPECT_GT(turn, 0u) << "no call was intercepted";
    RecordProperty("turns", static_cast<int>(turn / step));
  }

  /// Does everything up to the calls that are to be disturbed.
  void Prepare() {
    RestartManager();
    LoadDemoSchemas();
    std::filesystem::remove(Path(kFile));
    if (job() == Job::kFirstSave) return CreateLibrary();
    folder_.Write(kFile, *old_file_);
    if (job() == Job::kSave) EditLibrary();
  }

  /// Answers whether the host was told that all went well. Allocates nothing itself.
  bool Work() try {
    if (!library_) library_ = OpenLibrary();
    return library_ && (job() == Job::kConvert || Save(library_));
  } catch (const std::exception&) {
    return false;
  }

  Snapshot File() const {
    return std::filesystem::exists(Path(kFile)) ? Snapshot(ReadFile(Path(kFile))) : std::nullopt;
  }

  /// Closes the library, and reads `file` as a host without schemas would.
  void ExpectNew(const Snapshot& file) {
    library_.reset();
    ASSERT_TRUE(file);
    if (file == known_to_be_new_) return;
    RestartManager();
    folder_.Write("copy.zip", *file);
    EXPECT_EQ(ContentOf(Open("copy.zip")), NewContent(job()));
    known_to_be_new_ = file;
  }

  void ExpectOldOrNew(const Snapshot& file) {
    if (file != old_file_) ExpectNew(file);
  }

  /// Does the job undisturbed, on whatever an earlier attempt has left.
  void ExpectWorkSucceeds() {
    ASSERT_TRUE(Work());
    EXPECT_EQ(ContentOf(library_), NewContent(job()));
    if (WritesTheFile()) return ExpectNew(File());
    library_.reset();
    EXPECT_TRUE(File() == old_file_) << "a reader of a working copy wrote the file";
  }

  bool IsConversion() const { return job() == Job::kConvert || job() == Job::kConvertAndSave; }
  bool WritesTheFile() const { return job() != Job::kConvert || !GetParam().on_working_copy; }
  Job job() const { return GetParam().job; }

  Held<IAssetLibrary> library_;

 private:
  /// False if the turn did not come.
  bool Disturb(Fault fault, std::size_t turn) {
    Prepare();
    std::optional<FaultInjector> injector(std::in_place, fault, turn);
    const bool succeeded = Work();
    const std::string_view victim = injector->victim();
    injector.reset();
    SCOPED_TRACE("at call " + std::to_string(turn) + ", " + std::string(victim));

    const Snapshot file = File();
    if (fault != Fault::kAllCallsFail) {
      EXPECT_THAT(FolderListing(Path("library")), IsSubsetOf({"materials.zip", "materials.zip.lck"}));
    }
    if (IsConversion() && library_) {
      EXPECT_THAT(PresetNames(library_), testing::IsSupersetOf({"Pink", "Red", "Wall"}));
      library_.reset();
    }
    EXPECT_NO_THROW(ExpectWorkSucceeds());
    EXPECT_NO_THROW(succeeded && job() != Job::kConvert ? ExpectNew(file) : ExpectOldOrNew(file));
    return !victim.empty();
  }

  Snapshot MakeOldFile() {
    if (IsConversion()) {
      static const std::string kLegacyFile = DemoLegacyLibrary();
      return kLegacyFile;
    }
    CreateLibrary();
    EXPECT_TRUE(job() == Job::kFirstSave || Save(library_));
    library_.reset();
    return File();
  }

  Held<IAssetLibrary> OpenLibrary() {
    const bool copy = GetParam().on_working_copy;
    if (job() == Job::kConvert) {
      return Hold(copy ? manager().OpenAssetLibraryWorkingCopy(path_) : manager().OpenAssetLibrary(path_));
    }
    return Hold(copy ? manager().OpenAssetLibraryWorkingCopyForWriting(path_)
                     : manager().OpenAssetLibraryForWriting(path_));
  }

  void CreateLibrary() {
    const auto name = Utf8("Materials");
    library_ = Hold(Required(GetParam().on_working_copy
                                 ? manager().CreateAssetLibraryWorkingCopy(path_, name, kEmbed)
                                 : manager().CreateAssetLibrary(path_, name, kEmbed),
                             kFile));
    AddPlain("Red", 0.25);
    AddPlain("Gone", 0);
    AddPlain("Kept", 1);
    AddTextured("Wall", "bricks.png");
  }

  void EditLibrary() {
    library_ = OpenLibrary();
    ASSERT_TRUE(Required(library_.get(), kFile)->RemovePreset(Preset(library_, "Gone").release()));
    AddPlain("Red", 0.75);
    AddTextured("Floor", "tiles.png");
  }

  void AddPlain(std::string_view name, double gloss) {
    const auto material = NewInstance();
    EXPECT_TRUE(SetScalar(material, "gloss", gloss) &&
                library_->CreatePreset(material.get(), Utf8(name), 1, 1));
  }

  void AddTextured(std::string_view name, std::string_view image) {
    const auto material = NewInstance("TexturedSchema");
    const auto texture = NewInstance("BitmapSchema");
    EXPECT_TRUE(SetText(texture, "image", Path(image)) && Connect(material, "diffuse", texture) &&
                AddPreset(library_, name, material));
  }

  const quorvane::platform::core::string::UTF8String path_ = Utf8(Path(kFile));
  Snapshot old_file_;
  Snapshot known_to_be_new_;
};

TEST_P(SaveFaultsTest, OneFailedCallLosesNothing) { DisturbInTurn(Fault::kCallFails); }

TEST_P(SaveFaultsTest, DiskThatStopsWorkingLosesNothing) { DisturbInTurn(Fault::kAllCallsFail); }

TEST_P(SaveFaultsTest, FileThatEndsEarlyLosesNothing) { DisturbInTurn(Fault::kNoBytesMove); }

TEST_P(SaveFaultsTest, LackOfMemoryLosesNothing) {
  DisturbInTurn(Fault::kAllocationFails, kAllocationStep);
  // An opening that fails needs some memory to take the library apart again.
  if (!IsConversion()) DisturbInTurn(Fault::kAllAllocationsFail, kAllocationStep);
}

TEST_P(SaveFaultsTest, KilledProcessLeavesTheOldFileOrTheNew) {
  // Each child finds the locks and half-written files of those before it, and the last one must succeed.
  for (std::size_t turn = 0; !HasFailure(); ++turn) {
    SCOPED_TRACE("at call " + std::to_string(turn));
    RestartManager();
    // Each killed child leaves its temporary folders behind, in a root of its own.
    const std::string litter = Path("litter/" + std::to_string(turn));
    std::filesystem::create_directories(litter);
    ChildProcess child([&] {
      const ScopedVariable temporary_root("TMPDIR", litter);
      Prepare();
      const FaultInjector injector(Fault::kProcessIsKilled, turn);
      return Work();
    });
    if (!child.WasKilled()) {
      EXPECT_TRUE(child.Succeeded());
      EXPECT_THAT(FolderListing(Path("library")), IsSubsetOf({"materials.zip", "materials.zip.lck"}))
          << "what the killed processes left beside the library is still there";
      if (WritesTheFile()) ExpectNew(File());
      EXPECT_GT(turn, 0u) << "no call was intercepted";
      return RecordProperty("turns", static_cast<int>(turn));
    }
    ExpectOldOrNew(File());
  }
}

TEST_P(SaveFaultsTest, InterruptedAndPartialCallsAreCompleted) {
  Prepare();
  std::string calls;
  {
    const FaultInjector injector(Fault::kAllCallsStutter);
    EXPECT_TRUE(Work());
    for (const std::string_view call : injector.completed_calls()) {
      if (call == "fsync" || call.starts_with("rename") ||
          (call == "pwrite" && !calls.ends_with("pwrite "))) {
        calls.append(call).append(" ");
      }
    }
  }
  EXPECT_EQ(ContentOf(library_), NewContent(job()));
  if (!WritesTheFile()) return;
  // What a power cut leaves depends on this order: the new file, its name, and then its folder. A file that
  // is not there yet is made by a rename that replaces nothing.
  EXPECT_THAT(calls, testing::MatchesRegex(".*pwrite fsync rename(at2)? fsync "));
  ExpectNew(File());
}

INSTANTIATE_TEST_SUITE_P(, SaveFaultsTest, testing::ValuesIn(kScenarios), testing::PrintToStringParamName());

using ReopenFaultsTest = DemoSchemasTest;

TEST_F(ReopenFaultsTest, AFailedCallMakesReopeningForWritingAnswerNull) {
  std::filesystem::create_directory(Path("library"));
  const auto path = Utf8(Path(kFile));
  {
    const auto library =
        Hold(Required(manager().CreateAssetLibraryWorkingCopy(path, Utf8("Materials"), kEmbed), kFile));
    ASSERT_TRUE(AddPreset(library, "Red", NewInstance()) && Save(library));
  }
  for (std::size_t turn = 0;; ++turn) {
    SCOPED_TRACE("at call " + std::to_string(turn));
    IAssetLibrary* library = Required(manager().OpenAssetLibraryWorkingCopy(path), kFile);
    IAssetLibrary* traded = library;
    IAssetLibrary* reopened = nullptr;
    std::optional<FaultInjector> injector(std::in_place, Fault::kCallFails, turn);
    EXPECT_NO_THROW(reopened = manager().ReopenAssetLibraryForWriting(traded));
    const bool disturbed = !injector->victim().empty();
    injector.reset();
    EXPECT_EQ(traded, reopened ? nullptr : library);
    EXPECT_TRUE(manager().CloseAssetLibrary(library));
    if (!disturbed) {
      EXPECT_EQ(reopened, library) << "undisturbed, the reopening succeeds";
      break;
    }
  }
}

/// A library in a folder that users other than root cannot write, so that their saves overwrite the file.
class OverwriteFaultsTest : public DemoSchemasTest {
 protected:
  using perms = std::filesystem::perms;

  OverwriteFaultsTest() {
    std::filesystem::create_directory(Path("library"));
    {
      const auto library =
          Hold(Required(manager().CreateAssetLibrary(Utf8(Path(kFile)), Utf8("Materials"), 0), kFile));
      EXPECT_TRUE(AddPreset(library, "Red", NewInstance()) && Save(library));
    }
    std::filesystem::create_directory(temporary_root_);
    permissions(temporary_root_, perms::all);
    permissions(folder_.path(), perms{0755});
    permissions(Path("library"), perms{0555});
  }

  ~OverwriteFaultsTest() override { permissions(Path("library"), perms::owner_all); }

  /// In a child process of such a user, opens the library for writing, and answers what `work` does with it.
  bool AsAnotherUser(const std::function<bool(const Held<IAssetLibrary>&)>& work) {
    return ChildProcess([&] {
             const ScopedVariable temporary_folders("TMPDIR", temporary_root_);
             // A manager makes its temporary folder when it first needs one.
             RestartManager();
             LoadDemoSchemas();
             GiveUpRoot();
             return work(Hold(manager().OpenAssetLibraryForWriting(Utf8(Path(kFile)))));
           })
        .Succeeded();
  }

  const std::string temporary_root_ = Path("temporary");
};

TEST_F(OverwriteFaultsTest, AReservationThatFailsPartWayLeavesTheLibrarySavable) {
  // Only the owner of a file may set its time back.
  ASSERT_EQ(chown(Path(kFile).c_str(), kUnprivilegedUser, kUnprivilegedUser), 0);
  EXPECT_TRUE(AsAnotherUser([&](const Held<IAssetLibrary>& library) {
    // A call that fails may do no harm; then the next save has a preset more to make room for.
    for (std::size_t turn = 0; library && AddPreset(library, "Blue" + std::to_string(turn), NewInstance());
         ++turn) {
      const std::string bytes = ReadFile(Path(kFile));
      const FaultInjector injector(Fault::kCallFails, turn);
      bool saved = false;
      try {
        saved = Save(library);
      } catch (const std::exception&) {
      }
      if (injector.victim() == "posix_fallocate") {
        return !saved && ReadFile(Path(kFile)) == bytes && Save(library);
      }
      if (injector.victim().empty()) return false;
    }
    return false;
  }));
  permissions(Path("library"), perms::owner_all);
  // The child has removed the temporary folder of the manager that it inherited.
  RestartManager();
  EXPECT_THAT(PresetNames(Open(kFile)),
              testing::AllOf(testing::Contains("Red"), testing::SizeIs(testing::Gt(1))));
}

TEST_F(OverwriteFaultsTest, ASaveThatTheDiskPlainlyHasNoRoomForLeavesAnotherUsersFileAsItWas) {
  if (RunTool({"stat", "-f", "-c", "%T", Path("library")}).output != "ext2/ext3\n") {
    GTEST_SKIP() << "Only the ext file systems count their free blocks exactly.";
  }
  permissions(Path(kFile), perms{0666});
  struct Disk {
    const char* name;
    std::uint64_t free_blocks;
    std::uint64_t available_blocks;
    bool has_room;
    const char* presets;  ///< What the writer names those that it adds.
  };
  // What the file system keeps back for some users (as for root) may be the writer's.
  constexpr Disk kDisks[] = {{"full", 0, 0, false, "Blue"},
                             {"full for all but some users", 1 << 30, 0, true, "Green"}};
  for (const Disk& disk : kDisks) {
    SCOPED_TRACE(disk.name);
    EXPECT_TRUE(AsAnotherUser([&](const Held<IAssetLibrary>& library) {
      struct stat record;
      if (stat(Path(kFile).c_str(), &record) != 0) return false;
      const auto held = static_cast<std::uintmax_t>(record.st_blocks) * kBytesPerCountedBlock;
      for (std::size_t turn = 0;
           library && AddPreset(library, disk.presets + std::to_string(turn), NewInstance()); ++turn) {
        const std::string bytes = ReadFile(Path(kFile));
        const auto modified = std::filesystem::last_write_time(Path(kFile));
        std::string failure;
        try {
          const ReportedRoom room(disk.free_blocks, disk.available_blocks);
          if (!Save(library)) return false;
        } catch (const std::exception& refusal) {
          failure = refusal.what();
        }
        if (!failure.empty()) {
          return !disk.has_room && failure.ends_with(Path(kFile) + ": " + std::strerror(ENOSPC)) &&
                 ReadFile(Path(kFile)) == bytes &&
                 std::filesystem::last_write_time(Path(kFile)) == modified && Save(library);
        }
        // Until the file outgrows the blocks that it held, a save needs no room.
        if (std::filesystem::file_size(Path(kFile)) > held) return disk.has_room;
      }
      return false;
    }));
  }
  permissions(Path("library"), perms::owner_all);
  RestartManager();
  EXPECT_THAT(PresetNames(Open(kFile)), testing::IsSupersetOf({"Blue0", "Green0"}));
}

TEST(FaultInjectorTest, InterceptsEveryFileCallThatTheLibraryImports) {
  const std::regex import(R"( +U (\w+)@GLIBC.*)");
  const std::regex file_call(
      "filebuf|fstream|^(?!_Z|pthread_|__libc_).*(open|creat|close|read|write|seek|flush|stat|access|link|"
      "rename|"
      "remove|dir|temp|tmp|truncate|fallocate|sync|flock|lockf|chmod|chown|xattr|utime|map|sendfile|copy_"
      "file|"
      "splice|fcntl|ioctl|syscall|random)");
  // The sanitizers' own interceptors are weak symbols, which do not count.
  const std::string defined =
      RunTool({"nm", "-D", "--defined-only", std::filesystem::read_symlink("/proc/self/exe")}).output;

  std::istringstream imports(RunTool({"nm", "-D", "--undefined-only", SHARED_LIBRARY}).output);
  std::vector<std::string> file_calls;
  for (std::string line; std::getline(imports, line);) {
    std::smatch match;
    if (regex_match(line, match, import) && regex_search(match.str(1), file_call)) {
      file_calls.push_back(match[1]);
    }
  }
  EXPECT_THAT(file_calls, testing::Contains("rename"));
  for (const std::string& call : file_calls) {
    EXPECT_NE(defined.find(" T " + call + "\n"), std::string::npos) << call << " is not intercepted";
  }
}

}  // namespace
}  // namespace test
