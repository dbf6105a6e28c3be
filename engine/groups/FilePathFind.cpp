/*
 * Each path operation of the narrow finder is forwarded to the shared templates in vlt::path.
 * Passing *this lets the composite steps call the simple ones back through the finder's own slots.
 * The finder holds two fixed buffers. sourcePath_ is set by SetSourcePath and made absolute unless
 * it is a web address. result_ is what GetValidRelativeDir and GetCompleteFilePath write into and
 * return, so each such call overwrites the text an earlier one returned. Copying takes the base
 * part and both buffers.
 */
#include "FilePathFind.h"

#include "EngineInterface.h"
#include "Vlt_ChannelGroup.h"
#include "groups/FilePathSteps.h"

using namespace vlt::path;

FilePathFind::FilePathFind() {
  // Both buffers start as empty text, so a lookup made before SetSourcePath sees an empty source
  // rather than uninitialised bytes.
  sourcePath_[0] = 0;
  result_[0] = 0;
}

FilePathFind::FilePathFind(const FilePathFind& other) : DllInterface(other) {
  vlt::CopyText(sourcePath_, sizeof sourcePath_, other.sourcePath_);
  vlt::CopyText(result_, sizeof result_, other.result_);
}

FilePathFind& FilePathFind::operator=(const FilePathFind& other) {
  // Self-assignment returns at once, before the base or either buffer is touched.
  if (this == &other) return *this;
  DllInterface::operator=(other);
  vlt::CopyText(sourcePath_, sizeof sourcePath_, other.sourcePath_);
  vlt::CopyText(result_, sizeof result_, other.result_);
  return *this;
}

FilePathFind::~FilePathFind() = default;

void FilePathFind::SetSourcePath(const char* path) { SetSource(*this, sourcePath_, path); }

const char* FilePathFind::GetValidRelativeDir(const char* path) {
  if (path == nullptr) return nullptr;
  char normalised[kMax];
  // RelativePath answers null when the path lies on another drive or root than the source;
  // normalised then holds the absolute form shown in the report.
  if (RelativePath(*this, sourcePath_, result_, path, normalised) != nullptr) return result_;
  if (engine != nullptr) {
    engine->showErrorMessage_("orgFile : ", normalised);
    engine->showErrorMessage_("sourcePath_ : ", sourcePath_);
    engine->showErrorMessage_("Autoload group is on different drive");
  }
  // For a path that cannot be made relative, the caller gets its own input back, so a stored path
  // stays absolute.
  return path;
}

const char* FilePathFind::GetCompleteFilePath(const char* path) {
  return CompletePath(*this, sourcePath_, result_, path);
}

void FilePathFind::CreateValidFilePath(char* path, const char* base) { CreateValid(path, base); }

bool FilePathFind::CheckValidDrive(const char* a, const char* b) { return ValidDrive(a, b); }

int FilePathFind::GetDirShareCount(const char* a, const char* b) { return ShareCount(*this, a, b); }

int FilePathFind::GetRelativeDirCount(const char* a, const char* b) {
  return RelativeCount(*this, a, b);
}

char* FilePathFind::GetDirName(char* out, const char* path, int index) {
  return DirName(out, path, index);
}

int FilePathFind::GetDirCount(const char* path) { return DirCount(path); }

char* FilePathFind::GetFileName(char* path) { return FileNameOf(path); }

char* FilePathFind::GetFilePath(char* path) { return FilePathOf(path); }

int FilePathFind::GetBackDirCount(const char* path) { return BackDirCount(path); }

int FilePathFind::GetDirCountFromBackDir(const char* path) {
  return DirCountFromBackDir(*this, path);
}

char* FilePathFind::GetDirNameFromBackDir(char* out, const char* path, int index) {
  return DirNameFromBackDir(out, path, index);
}

// Text with a ':', a "\\" or a POSIX root is returned as it stands; anything else is completed
// against the source into result_.
const char* FilePathFind::GetCorrectFilePath(const char* path) { return CorrectPath(*this, path); }

// The text is joined and canonicalised without touching the process's current folder, so the
// result cannot depend on it and other threads are not disturbed.
void FilePathFind::GetGroupRelativePath(char* path, Vlt_ChannelGroup* group) {
  // A null path or group leaves the text unchanged.
  if (path == nullptr || group == nullptr) return;
  GroupRelative(path, group->GetChannelGroupFileName());
}
