/*
 * The wide-character finder forwards to the same templates as the narrow one, over char16_t
 * buffers of kMax characters, with the same shared result_ that each call overwrites. There are
 * two differences. A path on another drive is answered without any report. The group's 8-bit file
 * name is widened before it is joined. The copy members size their copies by element count.
 */
#include "FilePathFindW.h"

#include "Vlt_ChannelGroup.h"
#include "groups/FilePathSteps.h"

using namespace vlt::path;

FilePathFindW::FilePathFindW() {
  sourcePath_[0] = 0;
  result_[0] = 0;
}

FilePathFindW::FilePathFindW(const FilePathFindW& other) : DllInterface(other) {
  // CopyText takes a count of characters; sizeof alone would give twice the capacity of these
  // char16_t buffers.
  vlt::CopyText(sourcePath_, sizeof sourcePath_ / sizeof sourcePath_[0], other.sourcePath_);
  vlt::CopyText(result_, sizeof result_ / sizeof result_[0], other.result_);
}

FilePathFindW& FilePathFindW::operator=(const FilePathFindW& other) {
  if (this == &other) return *this;
  DllInterface::operator=(other);
  vlt::CopyText(sourcePath_, sizeof sourcePath_ / sizeof sourcePath_[0], other.sourcePath_);
  vlt::CopyText(result_, sizeof result_ / sizeof result_[0], other.result_);
  return *this;
}

FilePathFindW::~FilePathFindW() = default;

void FilePathFindW::SetSourcePath(const char16_t* path) { SetSource(*this, sourcePath_, path); }

// Unlike the narrow finder, a path on another drive is answered without a report.
const char16_t* FilePathFindW::GetValidRelativeDir(const char16_t* path) {
  if (path == nullptr) return nullptr;
  char16_t normalised[kMax];
  // A null answer means the path is on another drive than the source, so the input itself is
  // returned.
  if (RelativePath(*this, sourcePath_, result_, path, normalised) != nullptr) return result_;
  return path;
}

const char16_t* FilePathFindW::GetCompleteFilePath(const char16_t* path) {
  return CompletePath(*this, sourcePath_, result_, path);
}

void FilePathFindW::CreateValidFilePath(char16_t* path, const char16_t* base) {
  CreateValid(path, base);
}

bool FilePathFindW::CheckValidDrive(const char16_t* a, const char16_t* b) {
  return ValidDrive(a, b);
}

int FilePathFindW::GetDirShareCount(const char16_t* a, const char16_t* b) {
  return ShareCount(*this, a, b);
}

int FilePathFindW::GetRelativeDirCount(const char16_t* a, const char16_t* b) {
  return RelativeCount(*this, a, b);
}

char16_t* FilePathFindW::GetDirName(char16_t* out, const char16_t* path, int index) {
  return DirName(out, path, index);
}

int FilePathFindW::GetDirCount(const char16_t* path) { return DirCount(path); }

char16_t* FilePathFindW::GetFileName(char16_t* path) { return FileNameOf(path); }

char16_t* FilePathFindW::GetFilePath(char16_t* path) { return FilePathOf(path); }

int FilePathFindW::GetBackDirCount(const char16_t* path) { return BackDirCount(path); }

int FilePathFindW::GetDirCountFromBackDir(const char16_t* path) {
  return DirCountFromBackDir(*this, path);
}

char16_t* FilePathFindW::GetDirNameFromBackDir(char16_t* out, const char16_t* path, int index) {
  return DirNameFromBackDir(out, path, index);
}

const char16_t* FilePathFindW::GetCorrectFilePath(const char16_t* path) {
  return CorrectPath(*this, path);
}

// The group's file name is 8-bit text; its bytes are widened one to one, so that the wide
// finder joins the group's folder just as the narrow one does.
void FilePathFindW::GetGroupRelativePath(char16_t* path, Vlt_ChannelGroup* group) {
  if (path == nullptr || group == nullptr) return;
  const char* name = group->GetChannelGroupFileName();
  char16_t wide[kMax];
  wide[0] = 0;
  // The bound i + 1 < kMax keeps room for the terminator, which is rewritten after each character
  // so the text stays terminated if the loop stops early. A null name leaves wide empty, and the
  // path then joins no folder. The cast through unsigned char matters: a byte 0xE9 held as signed
  // char -23 would otherwise widen to 0xFFE9 instead of 0x00E9.
  for (size_t i = 0; name != nullptr && name[i] != 0 && i + 1 < kMax; ++i) {
    wide[i] = static_cast<char16_t>(static_cast<unsigned char>(name[i]));
    wide[i + 1] = 0;
  }
  // The joined path is canonicalised in place within kMax characters; absolute or rooted paths
  // come back untouched.
  GroupRelative(path, wide);
}
