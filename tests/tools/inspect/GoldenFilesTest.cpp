// Files written by the Linux and by the Windows build of the engine, checked in under
// tests/fixtures/golden: a group file and a project file from the sample generator and the
// channels.lst the engine wrote for the same installation. Each build reads both, and they hold
// the same things byte for byte, apart from what differs by nature (the random group GUID, the
// libraries' checksums and file names).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "InspectFixtures.h"
#include "Inspector.h"
#include "TextWriter.h"

namespace vinspect_test {
namespace {

using vinspect::InspectNode;
using vinspect::InspectResult;

const char* const kPlatforms[] = {"linux", "windows"};

// Tests run in bin/, where the build copies the fixtures.
std::vector<uint8_t> ReadGolden(const std::string& platform, const char* name) {
  std::ifstream in("golden/" + platform + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << platform << "/" << name;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

InspectResult Decode(const std::vector<uint8_t>& bytes) {
  vinspect::Inspector inspector;
  return inspector.Inspect(bytes.data(), bytes.size());
}

// A field as the text writer shows it; texts as they are stored.
std::string Field(const InspectNode& node, const char* name) {
  const vinspect::InspectField* f = node.FindField(name);
  if (f == nullptr) return std::string();
  return f->kind == vinspect::InspectField::Kind::Text ? f->text
                                                       : vinspect::TextWriter::FieldValue(*f);
}

// name, type GUID, base GUID, version, file name without its extension; sorted, since the order
// is the folder listing's.
using ListEntry = std::tuple<std::string, std::string, std::string, std::string, std::string>;

std::vector<ListEntry> ChannelListEntries(const std::string& platform, const char* extension) {
  const InspectResult r = Decode(ReadGolden(platform, "channels.lst"));
  EXPECT_TRUE(r.ok) << platform << ": " << r.ErrorText();
  std::vector<const InspectNode*> items;
  CollectKind(r.root, "item", items);
  std::vector<ListEntry> entries;
  for (const InspectNode* item : items) {
    std::vector<const InspectNode*> records;
    CollectKind(*item, "record", records);
    EXPECT_EQ(records.size(), 1u) << platform;
    if (records.size() != 1 || item->children_.size() != 2) continue;
    const InspectNode& type = *records[0];
    std::string file = Field(item->children_[1], "value");
    const size_t dot = file.rfind('.');
    EXPECT_EQ(dot == std::string::npos ? std::string() : file.substr(dot), extension) << file;
    entries.emplace_back(Field(type, "name"), Field(type, "typeGuid"), Field(type, "baseGuid"),
                         Field(type, "version"), file.substr(0, dot));
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

TEST(GoldenFiles, ChannelListsOfBothBuildsHoldTheSameTypes) {
  const std::vector<ListEntry> onLinux = ChannelListEntries("linux", ".so");
  const std::vector<ListEntry> onWindows = ChannelListEntries("windows", ".dll");
  // The base plug-ins and the sample's two example plug-ins.
  EXPECT_EQ(onLinux.size(), 8u);
  EXPECT_EQ(onLinux, onWindows);
}

TEST(GoldenFiles, GroupFilesOfBothBuildsDifferOnlyInTheGroupGuid) {
  const std::vector<uint8_t> onLinux = ReadGolden("linux", "Sample.cgr");
  const std::vector<uint8_t> onWindows = ReadGolden("windows", "Sample.cgr");
  for (const char* platform : kPlatforms) {
    const InspectResult r = Decode(ReadGolden(platform, "Sample.cgr"));
    EXPECT_TRUE(r.ok) << platform << ": " << r.ErrorText();
    EXPECT_FALSE(r.incomplete) << platform;
  }
  ASSERT_EQ(onLinux.size(), onWindows.size());
  // "LVRS" block (12 bytes), "VLTG" marker, then the "CGGG" block whose 16 bytes are the group's
  // GUID, made new for every group.
  const size_t guidAt = 24;
  ASSERT_EQ(std::string(onLinux.begin() + 16, onLinux.begin() + 20), "CGGG");
  for (size_t i = 0; i < onLinux.size(); ++i) {
    if (i >= guidAt && i < guidAt + 16) continue;
    EXPECT_EQ(onLinux[i], onWindows[i]) << "byte " << i;
  }
}

// The project's decoded blocks after decompression, without the libraries' checksums.
std::vector<std::string> ProjectLines(const std::string& platform) {
  const InspectResult r = Decode(ReadGolden(platform, "Sample.lmr"));
  EXPECT_TRUE(r.ok) << platform << ": " << r.ErrorText();
  std::ostringstream text;
  vinspect::TextWriter::Write(text, "Sample.lmr", r);
  std::vector<std::string> lines;
  bool inside = false;
  std::istringstream in(text.str());
  for (std::string line; std::getline(in, line);) {
    if (line.find("library checksum") != std::string::npos) continue;
    if (inside) lines.push_back(line);
    if (line.find("translated data") != std::string::npos) inside = true;
  }
  return lines;
}

TEST(GoldenFiles, ProjectFilesOfBothBuildsHoldTheSameProject) {
  const std::vector<std::string> onLinux = ProjectLines("linux");
  ASSERT_FALSE(onLinux.empty());
  EXPECT_EQ(onLinux, ProjectLines("windows"));
}

}  // namespace
}  // namespace vinspect_test
