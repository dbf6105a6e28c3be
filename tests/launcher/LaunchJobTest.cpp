// The launch job's steps that run before the engine is loaded: the working folder, extraction
// through zlib, the lists, the PATH, the DirectX version, and the start-up's project type.
#include "LaunchJob.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ArchiveBytes.h"
#include "LaunchJobFixture.h"
#include "ProjectStarter.h"
#include "support/MessageRecorder.h"

namespace {

using namespace archive_test;
namespace fs = std::filesystem;

// Adds two helpers to the shared fixture: one reads back the recorded message boxes, the other
// counts files on disk after a step.
class LaunchJobTest : public LaunchJobFixture {
 protected:
  // Gathers the captions in the order the boxes were shown, so that one expectation can check both
  // the count and the sequence of boxes.
  std::vector<std::string> Captions() const {
    std::vector<std::string> c;
    for (const RecordedBox& b : boxes_.boxes) c.push_back(b.caption);
    return c;
  }
  // Everything below the scratch folder but the archive itself.
  size_t FilesBelow(const std::string& folder) const {
    size_t n = 0;
    // The walk goes down into subfolders but counts only regular files, so folders created on the
    // way add nothing; a folder that does not exist makes the iterator throw.
    for (auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file()) ++n;
    return n;
  }
};

// The text's bytes without a terminating zero, unlike TextValue, so they compare exactly with a
// file read back by ReadAll.
Bytes Plain(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST_F(LaunchJobTest, ZlibItemIsWrittenInflatedAndRecorded) {
  // Zlib appends the plain length after the stream; passing true as the second argument asks
  // ExtractItem to inflate, so the file holds the twelve plain bytes and not the stream.
  LaunchJob& job = Job({Value("Vexilon.so", Zlib(Plain("engine bytes")))});
  ASSERT_TRUE(job.ExtractItem("Vexilon.so", true, true));
  EXPECT_EQ(ReadAll(scratch_ / "work/Vexilon.so"), Plain("engine bytes"));
  ASSERT_EQ(job.WrittenFiles().size(), 1u);
  // The recorded path is the working folder, the platform separator, then the name exactly as it
  // is stored.
  EXPECT_EQ(job.WrittenFiles()[0], job.WorkingFolder() + vplat::pathSeparator() + "Vexilon.so");
  EXPECT_TRUE(job.CreatedFolders().empty());
}

TEST_F(LaunchJobTest, ForwardSlashNameCreatesItsFoldersBelowTheWorkingFolder) {
  // The leading slash is kept, so the composed path holds the separator followed by '/'; on Linux
  // that is a doubled slash.
  LaunchJob& job = Job({Value("/groups/sub/name.cgr", Plain("VLTF group"))});
  ASSERT_TRUE(job.ExtractItem("/groups/sub/name.cgr", false, true));
  EXPECT_EQ(ReadAll(scratch_ / "work/groups/sub/name.cgr"), Plain("VLTF group"));
  const char sep = vplat::pathSeparator();
  const std::string base = job.WorkingFolder() + sep;
  // The path as composed, slashes kept; the folders as created, with a trailing separator.
  ASSERT_EQ(job.WrittenFiles().size(), 1u);
  EXPECT_EQ(job.WrittenFiles()[0], base + "/groups/sub/name.cgr");
  // Each intermediate folder is recorded once, the parent before the child.
  const std::vector<std::string> folders = {base + "groups" + sep,
                                            base + "groups" + sep + "sub" + sep};
  EXPECT_EQ(job.CreatedFolders(), folders);
}

// No name takes a file outside the working folder: refused with a message, nothing written.
TEST_F(LaunchJobTest, NamesThatLeaveTheWorkingFolderAreRefused) {
  // The names climb out with "..", use drive letters both absolute and drive-relative, use server
  // shares in both slash styles, end on "..", or carry a colon after the file name.
  const char* const names[] = {"../escape.txt",    "\\..\\escape.txt", "sub/../../escape.txt",
                               "C:\\escape.txt",   "c:escape.txt",     "\\\\server\\share\\x",
                               "//server/share/x", "sub\\..",          "name.txt:stream"};
  std::vector<Item> items;
  // Every name is present in the archive, so each refusal comes from the name check and not from a
  // missing item.
  for (const char* name : names) items.push_back(Value(name, Plain("hostile")));
  LaunchJob& job = Job(items);
  for (const char* name : names) {
    boxes_.boxes.clear();
    EXPECT_FALSE(job.ExtractItem(name, false, true)) << name;
    ASSERT_EQ(boxes_.boxes.size(), 1u) << name;
    EXPECT_NE(boxes_.boxes[0].text.find(name), std::string::npos);
  }
  // The count is taken from the scratch folder and not from work, so a file written next to work
  // or above it would also raise the count; the archive is the one file expected.
  EXPECT_EQ(FilesBelow(scratch_.str()), 1u);  // the archive alone
  EXPECT_TRUE(job.WrittenFiles().empty());
  EXPECT_TRUE(job.CreatedFolders().empty());
}

TEST_F(LaunchJobTest, MissingItemComplainsOnlyWhenAsked) {
  LaunchJob& job = Job({});
  EXPECT_FALSE(job.ExtractItem("LumenViewer", true, false));
  EXPECT_TRUE(boxes_.boxes.empty());
  EXPECT_FALSE(job.ExtractItem("LumenViewer", true, true));
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, "LumenViewer");
  EXPECT_EQ(boxes_.boxes[0].caption, "Could not find resource");
  // For a null name only the result is checked; the box count is not asserted.
  EXPECT_FALSE(job.ExtractItem(nullptr, true, true));
}

TEST_F(LaunchJobTest, ZeroByteOutputMakesAnEmptyFileThatIsNotRecorded) {
  // One item is stored as zero bytes; the other is a zlib stream of nothing whose stated length is
  // 0.
  LaunchJob& job = Job({Value("empty.txt", {}), Value("empty.so", Zlib({}))});
  // Both calls report failure, yet the file is created with size zero; there is no box, and no
  // entry in WrittenFiles.
  EXPECT_FALSE(job.ExtractItem("empty.txt", false, true));
  EXPECT_FALSE(job.ExtractItem("empty.so", true, true));
  EXPECT_TRUE(fs::exists(scratch_ / "work/empty.txt"));
  EXPECT_EQ(fs::file_size(scratch_ / "work/empty.so"), 0u);
  EXPECT_TRUE(job.WrittenFiles().empty());
  EXPECT_TRUE(boxes_.boxes.empty());
}

// Before the engine's loader exists, unpacking means zlib: anything else, a stated length the
// stream does not give, or one no zlib stream could reach, fails without writing.
TEST_F(LaunchJobTest, UnpackingWhatIsNoZlibItemFailsWithoutWriting) {
  Bytes wrongLength = Zlib(Plain("twelve bytes"));
  // This overwrites the first byte of the four-byte length trailer, so the stated length no longer
  // matches the twelve bytes that inflate.
  wrongLength[wrongLength.size() - 4] = 13;
  Bytes hugeLength = Zlib(Plain("x"));
  // All four trailer bytes become 0xFF, a stated length of 4294967295 for a stream of one byte.
  std::fill(hugeLength.end() - 4, hugeLength.end(), 0xFF);
  LaunchJob& job =
      Job({Value("plain.so", Plain("not compressed at all")), Value("short.so", {1, 2}),
           Value("wrong.so", wrongLength), Value("huge.so", hugeLength)});
  for (const char* name : {"plain.so", "short.so", "wrong.so", "huge.so"}) {
    boxes_.boxes.clear();
    EXPECT_FALSE(job.ExtractItem(name, true, true)) << name;
    ASSERT_EQ(boxes_.boxes.size(), 1u) << name;
    EXPECT_EQ(boxes_.boxes[0].text, "Error decompress");
    EXPECT_EQ(boxes_.boxes[0].caption, "Error");
  }
  // Not even a partial file is left behind in the working folder.
  EXPECT_EQ(FilesBelow(scratch_ / "work"), 0u);
}

TEST_F(LaunchJobTest, CorruptedItemIsNotWritten) {
  Item item = Value("Vexilon.so", Zlib(Plain("engine")));
  item.stored[0] ^= 0x55;  // the directory keeps the CRC of the original bytes
  // The CRC has to be set here: with the default of -1, Archive would compute it from the altered
  // bytes and the check would pass.
  item.crc = Crc(Zlib(Plain("engine")));
  LaunchJob& job = Job({item});
  EXPECT_FALSE(job.ExtractItem("Vexilon.so", true, true));
  EXPECT_FALSE(fs::exists(scratch_ / "work/Vexilon.so"));
  // The caption names the item and the text gives the reason; exactly one box is shown.
  EXPECT_EQ(Captions(), std::vector<std::string>{"Vexilon.so"});
  EXPECT_EQ(boxes_.boxes[0].text, "Crc error corrupt file");
}

TEST_F(LaunchJobTest, ListCountsOfZeroSucceedAndAMissingCountFails) {
  {
    // The counts are stored under the types that the lists look up; counts of zero mean nothing is
    // extracted and both calls succeed.
    LaunchJob& job =
        Job({U32Value("ChannelCount", 0, "CHANNELINFO"),
             U32Value("ChannelDLLCount", 0, "CHANNELINFO"), U32Value("FileCount", 0, "FILEINFO")});
    EXPECT_TRUE(job.ExtractChannels());
    EXPECT_TRUE(job.ExtractDataFiles());
    EXPECT_TRUE(boxes_.boxes.empty());
  }
  {
    // The count of the extra libraries is missing: the same message as for the channels.
    LaunchJob& job =
        Job({U32Value("ChannelCount", 0, "CHANNELINFO"), U32Value("FileCount", 0, "APPDATA")});
    EXPECT_FALSE(job.ExtractChannels());
    EXPECT_FALSE(job.ExtractDataFiles());
    ASSERT_EQ(boxes_.boxes.size(), 2u);
    EXPECT_EQ(boxes_.boxes[0].text, "Can't find ChannelCount");
    EXPECT_EQ(boxes_.boxes[1].text, "Can't find FileCount");
  }
}

TEST_F(LaunchJobTest, DataFileListWritesItsItemsAsStoredAndSkipsMissingOnes) {
  // A huge count is cut at the directory's size instead of looping billions of times.
  LaunchJob& job = Job({U32Value("FileCount", 0xFFFFFFFFu, "FILEINFO"),
                        TextValue("ItemNameID0", "/Start.cgr", "FILEINFO"),
                        Value("/Start.cgr", Plain("VLTF stays a container")),
                        TextValue("ItemNameID2", "/Absent.cgr", "FILEINFO"),
                        TextValue("ItemNameID3", "/../Evil.cgr", "FILEINFO"),
                        Value("/../Evil.cgr", Plain("x"))});
  // The list as a whole succeeds even though two of its entries failed.
  EXPECT_TRUE(job.ExtractDataFiles());
  EXPECT_EQ(ReadAll(scratch_ / "work/Start.cgr"), Plain("VLTF stays a container"));
  EXPECT_EQ(job.WrittenFiles().size(), 1u);
  // Had the "/../" name been followed, the file would sit one level above work, directly in the
  // scratch folder.
  EXPECT_FALSE(fs::exists(scratch_ / "Evil.cgr"));
  ASSERT_EQ(boxes_.boxes.size(), 2u);
  EXPECT_EQ(boxes_.boxes[0].caption, "Could not find resource");
  EXPECT_EQ(boxes_.boxes[1].caption, "Error");
}

TEST_F(LaunchJobTest, TempFolderSkipsTakenFoldersAndReusesLeftovers) {
  // TMPDIR only on Linux: under Wine it is the Unix side's (wineserver's) temporary folder.
  std::unique_ptr<EnvOverride> tmpdir;
  // The environment is pointed at scratch, so the Lumenar folders below are where CreateTempFolder
  // looks.
  if (vplat::pathSeparator() == '/')
    tmpdir.reset(new EnvOverride("TMPDIR", scratch_.str().c_str()));
  EnvOverride tmp("TMP", scratch_.str().c_str());
  EnvOverride temp("TEMP", scratch_.str().c_str());
  const std::string engine = std::string("Vexilon.") + vplat::moduleExtension();
  // Lumenar0 belongs to a launcher (it holds the engine); Lumenar1 is a leftover without it.
  fs::create_directories(scratch_ / "Lumenar0");
  // The engine module inside Lumenar0 marks that folder as held by a running launcher.
  scratch_.Write("Lumenar0/" + engine, Plain("engine"));
  fs::create_directories(scratch_ / "Lumenar1");

  // The jobs are built directly so that no working folder is set before CreateTempFolder picks
  // one.
  LaunchJob first(scratch_ / "launcher.bin");
  ASSERT_TRUE(first.CreateTempFolder());
  // Lumenar0 is skipped because it holds the engine; Lumenar1 already exists but is reused.
  EXPECT_EQ(fs::path(first.WorkingFolder()).filename(), "Lumenar1");
  // A second launcher at the same moment: the first one's claim keeps it out.
  LaunchJob second(scratch_ / "launcher.bin");
  ASSERT_TRUE(second.CreateTempFolder());
  // Lumenar0 is still held and Lumenar1 is now claimed by the first job, so the next number is
  // taken.
  EXPECT_EQ(fs::path(second.WorkingFolder()).filename(), "Lumenar2");
}

TEST_F(LaunchJobTest, ExtendPathPutsTheFoldersInFrontUnlessTheFolderIsThere) {
  LaunchJob& job = Job({});
  const std::string folder = job.WorkingFolder();
  const char sep = vplat::pathSeparator(), list = vplat::pathListSeparator();
  {
    EnvOverride path("PATH", "/usr/bin");
    job.ExtendPath();
    std::string now;
    vplat::getEnv("PATH", now);
    // Both folders go in front, channels first and then 3rd, each followed by the list separator
    // and ahead of the old value.
    EXPECT_EQ(now, folder + sep + "channels" + list + folder + sep + "3rd" + list + "/usr/bin");
  }
  {
    // Also as part of a longer entry.
    const std::string already = "/usr/bin" + std::string(1, list) + folder + "-other";
    EnvOverride path("PATH", already.c_str());
    job.ExtendPath();
    std::string now;
    vplat::getEnv("PATH", now);
    EXPECT_EQ(now, already);
  }
}

TEST(DirectXVersionTest, NineCAndLaterPass) {
  const struct {
    const char* version;
    bool passes;
  } cases[] = {{"4.09.00.0903", false}, {"4.09.00.0904", true},  {"4.09.01.0000", true},
               {"4.10.00.0000", true},  {"4.08.01.0881", false}, {"", false},
               {"4.09", false}};
  for (const auto& c : cases) EXPECT_EQ(IsDirectX9cVersion(c.version), c.passes) << c.version;
}

TEST_F(LaunchJobTest, RunModeWithoutCheckDx8EndsBeforeWritingAnything) {
  // Project type 1 leads to RunMode, which checks CheckDx8 before any extraction.
  LaunchJob& job = Job({U32Value("ProjectType", 1)});
  EXPECT_FALSE(job.RunMode());
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, "Can't find project type CheckDx8");
  EXPECT_EQ(boxes_.boxes[0].caption, "Error");
}

TEST_F(LaunchJobTest, InstallModeNamesTheFirstMissingSetting) {
  const struct {
    std::vector<Item> items;
    const char* message;
  } cases[] = {
      {{Value("CheckDx8", {0})}, "Can't find project type RunAfterInstall"},
      {{Value("CheckDx8", {0}), Value("RunAfterInstall", {0}), TextValue("InstallPath", "x")},
       "Can't find project type ShortCutName"},
      {{Value("CheckDx8", {0}), Value("RunAfterInstall", {0}), TextValue("InstallPath", "x"),
        TextValue("ShortCutName", "\\..\\..\\Escape"), TextValue("ProjectName", "Demo")},
       "An archive item leaves the working folder: \\..\\..\\Escape"},
  };
  for (const auto& c : cases) {
    boxes_.boxes.clear();
    LaunchJob& job = Job(c.items);
    EXPECT_FALSE(job.InstallMode());
    ASSERT_EQ(boxes_.boxes.size(), 1u) << c.message;
    EXPECT_EQ(boxes_.boxes[0].text, c.message);
  }
}

// Also where a viewer lies beside the program that asks: only the working folder's counts.
TEST_F(LaunchJobTest, ViewerThatCannotStartIsReported) {
  // With an empty archive no viewer is extracted into the working folder, so the start fails.
  LaunchJob& job = Job({});
  EXPECT_FALSE(job.StartViewer(true));
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, "Unable to start lumenviewer.exe");
  // The caption carries the system's error code, which must not be zero.
  EXPECT_NE(boxes_.boxes[0].caption, "0");  // the system's error code
}

TEST_F(LaunchJobTest, StarterReadsTheProjectType) {
  const struct {
    std::vector<Item> items;
    LaunchResult result;
    const char* message;
  } cases[] = {
      {{}, kLaunchNoProject, "Can't find project type"},
      {{U32Value("ProjectType", 9)}, kLaunchNoProject, nullptr},
      {{U32Value("ProjectType", 1)}, kLaunchFailed, "Can't find project type CheckDx8"},
  };
  for (const auto& c : cases) {
    boxes_.boxes.clear();
    const std::string path =
        scratch_.Write("starter" + std::to_string(&c - cases) + ".bin", Launcher(c.items));
    EXPECT_EQ(ProjectStarter(path, nullptr).Start(), c.result);
    if (c.message == nullptr) {
      EXPECT_TRUE(boxes_.boxes.empty());
    } else {
      ASSERT_EQ(boxes_.boxes.size(), 1u);
      EXPECT_EQ(boxes_.boxes[0].text, c.message);
    }
  }
}

}  // namespace
