// Files read in place, files written whole or claimed exclusively, folders made, listed and
// removed.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"

namespace {

using vplat_test::ReadText;
using vplat_test::ScratchDir;
using vplat_test::WriteText;
namespace fs = std::filesystem;

// The ten-byte file "0123456789" lets a read end exactly at its last byte: offset 6 for 4 bytes
// gives "6789", while offset 8 for 4 bytes would need bytes 8 to 11 and is refused, as is an
// offset of 2^31, far past the end.
TEST(FoldersTest, ReadsAtOffsetsAndRefusesReadsPastTheEnd) {
  ScratchDir dir;
  WriteText(dir.path() / "data.bin", "0123456789");
  vplat::FileHandle file = vplat::openFileForReading((dir.path() / "data.bin").string().c_str());
  ASSERT_NE(file, nullptr);
  uint64_t size = 0;
  ASSERT_TRUE(vplat::openFileSize(file, size));
  EXPECT_EQ(size, 10u);
  char buffer[4] = {};
  ASSERT_TRUE(vplat::readFileAt(file, 6, buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_FALSE(vplat::readFileAt(file, 8, buffer, 4));
  EXPECT_FALSE(vplat::readFileAt(file, 1u << 31, buffer, 1));
  vplat::closeFile(file);
  EXPECT_EQ(vplat::openFileForReading((dir.path() / "absent").string().c_str()), nullptr);
  // A folder path gets null just as a missing file does.
  EXPECT_EQ(vplat::openFileForReading(dir.str().c_str()), nullptr);  // a folder
}

TEST(FoldersTest, WriteReplacesAndExclusiveCreateSucceedsOnce) {
  ScratchDir dir;
  const std::string path = (dir.path() / "file.txt").string();
  // Writing 13 bytes and then 5 shows writeFile truncates: an in-place overwrite would leave
  // "short contents", not "short"; the zero-length write after it leaves an empty file.
  ASSERT_TRUE(vplat::writeFile(path.c_str(), "long contents", 13));
  ASSERT_TRUE(vplat::writeFile(path.c_str(), "short", 5));
  EXPECT_EQ(ReadText(path), "short");
  ASSERT_TRUE(vplat::writeFile(path.c_str(), "", 0));
  EXPECT_EQ(fs::file_size(path), 0u);

  const std::string claim = (dir.path() / "claim").string();
  // createFileExclusive succeeds only when nothing is at the path yet, so the second claim fails,
  // and so does a claim on the file writeFile already made.
  EXPECT_TRUE(vplat::createFileExclusive(claim.c_str()));
  EXPECT_FALSE(vplat::createFileExclusive(claim.c_str()));
  EXPECT_FALSE(vplat::createFileExclusive(path.c_str()));
  // writeFile makes no missing parent folders, so a path under "no/such" fails.
  EXPECT_FALSE(vplat::writeFile((dir.path() / "no/such/folder").string().c_str(), "x", 1));
}

TEST(FoldersTest, CopyReplacesTheTarget) {
  ScratchDir dir;
  WriteText(dir.path() / "from", "new");
  WriteText(dir.path() / "to", "old and longer");
  // The target is longer than the source, so a copy that kept the old tail would read "new and
  // longer" instead of "new".
  EXPECT_TRUE(vplat::copyFile((dir.path() / "from").string().c_str(),
                              (dir.path() / "to").string().c_str()));
  EXPECT_EQ(ReadText(dir.path() / "to"), "new");
  EXPECT_FALSE(vplat::copyFile((dir.path() / "absent").string().c_str(),
                               (dir.path() / "to2").string().c_str()));
}

TEST(FoldersTest, CreateTellsNewFromExistingAndRemoveTakesOnlyEmptyFolders) {
  ScratchDir dir;
  const std::string sub = (dir.path() / "sub").string();
  EXPECT_EQ(vplat::createFolder(sub.c_str()), vplat::FolderResult::Created);
  EXPECT_EQ(vplat::createFolder(sub.c_str()), vplat::FolderResult::Exists);
  // A trailing separator still names the existing folder; "a/b" fails because its parent "a" is
  // missing and only one level is made.
  EXPECT_EQ(vplat::createFolder((sub + "/").c_str()), vplat::FolderResult::Exists);
  EXPECT_EQ(vplat::createFolder((dir.path() / "a/b").string().c_str()),
            vplat::FolderResult::Failed);
  WriteText(dir.path() / "sub/file", "x");
  // removeFolder refuses a folder that still holds a file and succeeds once it is empty.
  EXPECT_FALSE(vplat::removeFolder(sub.c_str()));
  fs::remove(dir.path() / "sub/file");
  EXPECT_TRUE(vplat::removeFolder(sub.c_str()));
  EXPECT_FALSE(fs::exists(sub));
}

// What nothing holds goes at once, and nothing is left for the system's next start; what does
// not exist fails. (A running program's own file is the uninstaller's end-to-end test.)
TEST(FoldersTest, RemovalNowOrAtRestartRemovesAFreeFileAndFolderAtOnce) {
  ScratchDir dir;
  const std::string sub = (dir.path() / "sub").string();
  const std::string file = (dir.path() / "sub" / "file").string();
  fs::create_directories(sub);
  WriteText(file, "x");
  // Neither the file nor the folder is held open, so both are removed at once and nothing is
  // scheduled for the next start.
  EXPECT_EQ(vplat::deleteFileNowOrAtRestart(file.c_str()), vplat::RemoveResult::Removed);
  EXPECT_EQ(vplat::removeFolderNowOrAtRestart(sub.c_str()), vplat::RemoveResult::Removed);
  EXPECT_FALSE(fs::exists(sub));
  for (const std::string& gone : {file, sub}) {
    EXPECT_FALSE(vplat::removalScheduled(gone.c_str())) << gone;
    // Once gone, each path fails for both calls, whether it was a file or a folder.
    EXPECT_EQ(vplat::deleteFileNowOrAtRestart(gone.c_str()), vplat::RemoveResult::Failed);
    EXPECT_EQ(vplat::removeFolderNowOrAtRestart(gone.c_str()), vplat::RemoveResult::Failed);
  }
}

TEST(FoldersTest, ListingSeparatesFilesFromFoldersAndNeverEntersLinks) {
  ScratchDir dir, outside;
  WriteText(dir.path() / "b.txt", "x");
  WriteText(dir.path() / "a.txt", "x");
  fs::create_directories(dir.path() / "folder");
  std::vector<std::string> expectedFiles = {"a.txt", "b.txt"};
  std::error_code ec;
  // Where a link cannot be made, ec keeps the failure from throwing and the expected files stay
  // a.txt and b.txt.
  fs::create_directory_symlink(outside.path(), dir.path() / "link", ec);
  if (!ec) expectedFiles.push_back("link");  // where links can be made, one lists as a file
  std::vector<std::string> files, folders;
  ASSERT_TRUE(vplat::listFolderEntries(dir.str().c_str(), files, folders));
  // b.txt was written before a.txt, yet the files are expected in name order.
  EXPECT_EQ(files, expectedFiles);
  EXPECT_EQ(folders, std::vector<std::string>{"folder"});
  EXPECT_FALSE(vplat::listFolderEntries((dir.path() / "absent").string().c_str(), files, folders));
}

TEST(FoldersTest, TempFolderEndsWithTheSeparatorAndExists) {
  std::string temp;
  ASSERT_TRUE(vplat::tempFolder(temp));
  ASSERT_FALSE(temp.empty());
  // The folder must end with the separator, so a file name can be appended to it directly.
  EXPECT_EQ(temp.back(), vplat::pathSeparator());
  EXPECT_TRUE(fs::is_directory(temp));
}

}  // namespace
