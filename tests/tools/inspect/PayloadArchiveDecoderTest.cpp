// The inspector on a launcher: its archive's directory with each item's place and CRC check.
#include <gtest/gtest.h>

#include "Inspector.h"
#include "launcher/ArchiveBytes.h"

namespace {

using namespace archive_test;

// The second item's stored CRC is XORed with 1, flipping its lowest bit, so the checksum can never
// match that item's bytes while the bytes themselves stay intact. Inspect must still succeed and
// attach a note to that item only.
TEST(InspectLauncherArchive, ShowsTheDirectoryAndNotesADamagedItem) {
  std::vector<Item> items = {U32Value("ProjectType", 1), Value("Blob.bin", {1, 2, 3})};
  items[1].crc = Crc(items[1].stored) ^ 1;
  const Bytes file = Launcher(items, 300);
  vinspect::Inspector inspector;
  const vinspect::InspectResult result = inspector.Inspect(file.data(), file.size());
  ASSERT_TRUE(result.ok) << result.ErrorText();
  EXPECT_EQ(vinspect::Inspector::DetectKind(file.data(), file.size()),
            vinspect::FileKind::LauncherArchive);
  ASSERT_EQ(result.root.children_.size(), 1u);
  const vinspect::InspectNode& archive = result.root.children_[0];
  // Launcher was given 300, and the archive node is expected to start at exactly that offset in
  // the file.
  EXPECT_EQ(archive.offset_, 300u);
  ASSERT_EQ(archive.children_.size(), 2u);
  EXPECT_EQ(archive.children_[0].FindField("name")->text, "ProjectType");
  EXPECT_TRUE(archive.children_[0].notes_.empty());
  // ProjectType is a U32Value, four bytes of data, so the second item is expected to start
  // directly after it.
  EXPECT_EQ(archive.children_[1].offset_, archive.children_[0].offset_ + 4);
  EXPECT_EQ(archive.children_[1].notes_.size(), 1u);
}

TEST(InspectLauncherArchive, DirectoryThatDoesNotFitIsAnErrorNotACrash) {
  Item item = U32Value("ProjectType", 1);
  // A name length near 2^31 cannot fit in the file, so Inspect must return a failed result instead
  // of reading past the buffer.
  item.nameLength = 0x7FFFFFFF;
  const Bytes file = Launcher({item});
  vinspect::Inspector inspector;
  const vinspect::InspectResult result = inspector.Inspect(file.data(), file.size());
  EXPECT_FALSE(result.ok);
  Bytes lying = Launcher({U32Value("ProjectType", 1)});
  // Overwriting the count's first and last bytes leaves the file's length unchanged but makes the
  // count claim far more items than the file holds, and Inspect must refuse this too.
  lying[100 + 36] = 0xFF;  // the item count
  lying[100 + 39] = 0x7F;
  EXPECT_FALSE(inspector.Inspect(lying.data(), lying.size()).ok);
}

}  // namespace
