// The packer's command line, and --list and --extract on launchers written by hand.
#include "PackCommand.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveBytes.h"
#include "PackOptions.h"

namespace {

using namespace archive_test;
namespace fs = std::filesystem;

// What the command writes to the stream it is given.
template <class Command>
std::string Captured(Command command) {
  // std::tmpfile gives an unnamed temporary file that the command can write to like any FILE*, and
  // fclose below removes it.
  std::FILE* stream = std::tmpfile();
  command(stream);
  // After the command's writes, the position is at the end, so without rewinding, fread would read
  // nothing.
  std::rewind(stream);
  std::string text;
  char chunk[512];
  // Reads 512 bytes at a time until fread returns 0, so output of any length is collected.
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, stream)) > 0;) text.append(chunk, n);
  std::fclose(stream);
  return text;
}

// The vector's pointers are passed to ParsePackOptions unchanged as argv. Unlike the render test's
// Parse, no program name is inserted first.
bool Parse(std::vector<const char*> args, PackOptions& options, std::string& error) {
  return ParsePackOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), options,
                          error);
}

TEST(PackOptionsTest, ReadsEveryOptionAndRefusesIncompleteCommandLines) {
  PackOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"--install-dir", "/inst", "--type", "install", "--set", "ProjectName=Demo",
                     "--set", "CheckDx8=1", "-o", "out", "p.lmr"},
                    options, error))
      << error;
  EXPECT_EQ(options.installDir, "/inst");
  EXPECT_EQ(options.type, "install");
  ASSERT_EQ(options.settings.size(), 2u);
  EXPECT_EQ(options.settings[0].second, "Demo");
  EXPECT_EQ(options.project, "p.lmr");

  // Each line either lacks something the parser needs or has something it refuses. Examples are an
  // unknown type (kiosk), --add-file with no path, a setting with an empty name, a second project,
  // or a lone option.
  const std::vector<std::vector<const char*>> bad = {
      {"-o", "out", "p.lmr"},  // no type
      {"--type", "kiosk", "-o", "out", "p.lmr"},
      {"--type", "run", "--add-file"},
      {"--type", "run", "p.lmr"},      // no output
      {"--type", "run", "-o", "out"},  // no project
      {"--type", "run", "--set", "=1", "-o", "o", "p"},
      {"--type", "run", "-o", "o", "p", "q"},
      {"--type"},
      {"--bogus"},
  };
  for (const auto& args : bad) {
    PackOptions o;
    // Only the first argument is streamed, which is enough to tell the failing case apart.
    EXPECT_FALSE(Parse(args, o, error)) << args[0];
  }
  // --add-file is accepted with each of the four types, and the path is kept exactly as given.
  for (const char* type : {"run", "install", "screensaver", "winamp"}) {
    PackOptions o;
    error.clear();
    EXPECT_TRUE(
        Parse({"--type", type, "--add-file", "a/vcredist_x86.exe", "-o", "o", "p"}, o, error))
        << type;
    EXPECT_EQ(o.addFiles, std::vector<std::string>{"a/vcredist_x86.exe"});
  }
  // --list takes only the launcher path; no type, output or project is given here, and parsing
  // still succeeds.
  PackOptions list;
  ASSERT_TRUE(Parse({"--list", "L"}, list, error));
  EXPECT_EQ(list.action, PackOptions::Action::List);
}

TEST(PackCommandTest, SettingsAreCheckedBeforeAnythingIsWritten) {
  Scratch scratch;
  // For every case, the install folder holds a ten-byte file named after the program, with the
  // platform's program extension.
  const std::string bare = std::string("LumenarExe") + vplat::programExtension();
  scratch.Write(bare, Bytes(10, 'x'));
  const struct {
    const char* type;
    std::pair<std::string, std::string> setting;
    const char* error;
  } cases[] = {{"run", {"CheckDx8", "yes"}, "CheckDx8 is a flag"},
               {"run", {"Colour", "red"}, "unknown setting Colour"},
               {"run", {"ProjectName", std::string(300, 'n')}, "longer than 258"},
               {"winamp", {"WinampVersion", "256"}, "WinampVersion is a number from 0 to 255"},
               {"winamp", {"WinampVersion", "-1"}, "WinampVersion is a number from 0 to 255"},
               {"winamp", {"ProjectName", "Demo"}, "needs --set StartupDirectory"},
               {"screensaver", {"DoQuitCgr", "1"}, "needs --set InstallPath"}};
  // Each case gives one bad setting: a flag given as "yes", an unknown key, a 300-character value,
  // a WinampVersion outside 0..255, or a type missing the setting it needs. The captured error
  // must contain the expected part.
  for (const auto& c : cases) {
    PackOptions options;
    options.installDir = scratch.str();
    options.type = c.type;
    options.output = scratch / "out";
    options.project = scratch / "p.lmr";
    options.settings = {c.setting};
    // Only the error stream is captured; ordinary output goes to stdout.
    const std::string text = Captured(
        [&](std::FILE* err) { EXPECT_EQ(RunPackCommand(options, stdout, err), kPackFailed); });
    EXPECT_NE(text.find(c.error), std::string::npos) << text;
    // The output is checked after every case, so any refused setting must leave no output file
    // behind.
    EXPECT_FALSE(fs::exists(scratch / "out"));
  }
}

TEST(PackCommandTest, ListAndExtractReadAnyLauncher) {
  Scratch scratch;
  const Bytes engine = {'E', 'N', 'G', 'I', 'N', 'E'};
  // The launcher is built by hand from several items. It has an engine item stored
  // zlib-compressed, a FILEINFO count and name for one group, and the group's bytes. It also has
  // an item named ../outside.txt, which would land outside the extract folder.
  const std::string launcher = scratch.Write(
      "launcher",
      Launcher({U32Value("ProjectType", 1), Value("Vexilon.so", Zlib(engine)),
                U32Value("FileCount", 1, "FILEINFO"),
                TextValue("ItemNameID0", "/groups/Start.cgr", "FILEINFO"),
                Value("/groups/Start.cgr", {'V', 'L', 'T', 'X'}), Value("../outside.txt", {'x'})}));
  PackOptions list;
  list.action = PackOptions::Action::List;
  list.launcher = launcher;
  const std::string text =
      Captured([&](std::FILE* out) { EXPECT_EQ(RunPackCommand(list, out, stderr), kPackOk); });
  // The list output shows the section FILEINFO and the item name ItemNameID0 on one line,
  // separated by padding.
  EXPECT_NE(text.find("FILEINFO     ItemNameID0"), std::string::npos) << text;

  PackOptions extract;
  extract.action = PackOptions::Action::Extract;
  extract.launcher = launcher;
  extract.folder = scratch / "x";
  // Extract still writes the other items. The engine comes back as its six uncompressed bytes, and
  // the group lands under x with its leading slash dropped.
  EXPECT_EQ(RunPackCommand(extract, stdout, stderr), kPackFailed);  // the hostile name
  EXPECT_EQ(ReadAll(scratch / "x/Vexilon.so"), engine);
  EXPECT_EQ(ReadAll(scratch / "x/groups/Start.cgr"), (Bytes{'V', 'L', 'T', 'X'}));
  // x/../outside.txt would resolve to scratch/outside.txt, so its absence shows the hostile name
  // was not followed out of the folder.
  EXPECT_FALSE(fs::exists(scratch / "outside.txt"));
}

}  // namespace
