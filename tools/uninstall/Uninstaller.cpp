/*
 * Removes an installation while keeping every deletion inside the installation folder and the
 * Programs folder. ComparablePath normalizes each path before the checks, and Below is the
 * containment test they share. Run reads uninstall.nfo from installFolder_ and asks once. It
 * deletes the listed files except itself, then the engine's own files and the registry entries,
 * then itself, and only then the listed folders. The folders come last because how a folder is
 * removed depends on whether the self-removal was deferred. Refused paths collect in refused_ and
 * make the run fail.
 */
#include "Uninstaller.h"

#include <cstdio>

#include "platform/Platform.h"

namespace {

const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Lumenar";
const char kViewersKey[] = "SOFTWARE\\Veltro\\Lumenar Viewers\\3.00.000\\";

// True only for a strict descendant, and the prefix must end exactly at a '/'. With folder "/a/b",
// "/a/b/c" passes while "/a/bc" and "/a/b" itself do not. An empty folder contains nothing. Both
// arguments are expected in ComparablePath form.
bool Below(const std::string& folder, const std::string& path) {
  return !folder.empty() && path.size() > folder.size() + 1 &&
         path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

}  // namespace

std::string ComparablePath(const std::string& path) {
  const bool windows = vplat::pathSeparator() == '\\';
  std::string out;
  size_t segment = 0;
  // Runs one step past the end, with c set to 0 there, so the last segment is checked by the same
  // branch as the others.
  for (size_t i = 0; i <= path.size(); ++i) {
    const char c = i < path.size() ? path[i] : 0;
    if (c == '/' || c == '\\' || c == 0) {
      const std::string step = path.substr(segment, i - segment);
      // Rejecting the whole path on any dot step keeps a listed path from climbing out of a folder
      // it appears to lie below.
      if (step == "." || step == "..") return std::string();
      segment = i + 1;
      if (c == 0) break;
      // A network path keeps its two leading separators.
      if (!out.empty() && out.back() == '/' && !(out.size() == 1 && i == 1)) continue;
      // For example, "\\\\srv\\x" yields "//srv/x", because the separator at index 1 follows a
      // lone leading one, while "a//b" yields "a/b".
      out += '/';
    } else {
      // Case is folded only for ASCII A to Z, and only where the separator is a backslash, so
      // comparisons there ignore case.
      out += windows && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

Uninstaller::Uninstaller(const std::string& programPath) : programPath_(programPath) {
  const size_t sep = programPath.find_last_of("/\\");
  // A bare file name with no separator means the program lies in the current folder.
  installFolder_ = sep == std::string::npos ? vplat::currentFolder() : programPath.substr(0, sep);
  std::string programs;
  // When the Programs folder cannot be found, programsFolder_ stays empty, and Below then admits
  // nothing under it.
  if (vplat::programsFolder(programs)) programsFolder_ = programs;
}

bool Uninstaller::MayDeleteFile(const std::string& path) const {
  const std::string p = ComparablePath(path);
  // The list entry and both folders are normalized the same way, so separator style and, on
  // Windows, case do not affect the result.
  return !p.empty() &&
         (Below(ComparablePath(installFolder_), p) || Below(ComparablePath(programsFolder_), p));
}

bool Uninstaller::IsPlacedHost(const std::string& path, const UninstallInfo& info) const {
  if (!info.screensaverOrPlugin || info.projectName.empty()) return false;
  const std::string p = ComparablePath(path);
  const size_t slash = p.find_last_of('/');
  // A path with no folder, or one directly under the root, is never a placed host.
  if (p.empty() || slash == std::string::npos || slash == 0) return false;
  const std::string folder = p.substr(0, slash);
  const std::string name = p.substr(slash + 1);
  const std::string project = ComparablePath(info.projectName);
  std::string system;
  // Matches the project name with or without ".scr", but only directly inside the system folder.
  if (vplat::systemFolder(system) && folder == ComparablePath(system) &&
      (name == project || name == project + ".scr"))
    return true;
  // Otherwise the file must sit directly in a folder named Plugins, under any parent, and be named
  // "vis_" plus the project name plus the module extension.
  const size_t parent = folder.find_last_of('/');
  return parent != std::string::npos && folder.substr(parent + 1) == ComparablePath("Plugins") &&
         name == ComparablePath("vis_" + info.projectName + "." + vplat::moduleExtension());
}

// Unlike files, a folder may equal the install folder or lie above it. With install "/p/a/b", both
// "/p/a" and "/p/a/b" pass, as does anything below the install or the Programs folder.
bool Uninstaller::MayRemoveFolder(const std::string& path) const {
  const std::string p = ComparablePath(path);
  const std::string install = ComparablePath(installFolder_);
  // The folders an install creates on the way to its target lie above it.
  return !p.empty() && (p == install || Below(install, p) || Below(p, install) ||
                        Below(ComparablePath(programsFolder_), p));
}

int Uninstaller::Run() {
  const char sep = vplat::pathSeparator();
  const std::string infoPath = installFolder_ + sep + "uninstall.nfo";
  std::vector<uint8_t> bytes;
  UninstallInfo info;
  // An unreadable or malformed list stops the run before anything is touched.
  if (!vplat::readFile(infoPath.c_str(), bytes) ||
      !ParseUninstallInfo(bytes.data(), bytes.size(), info)) {
    vplat::messageBox(nullptr,
                      ("The uninstall information is missing or damaged:\n" + infoPath).c_str(),
                      "Uninstall", vplat::Buttons::Ok, vplat::Icon::Error);
    return kUninstallFailed;
  }
  const std::string question =
      "Do you want to remove " + info.projectName + " and all of its components?";
  if (vplat::messageBox(nullptr, question.c_str(), (info.projectName + " Uninstall").c_str(),
                        vplat::Buttons::YesNo, vplat::Icon::Question) != vplat::Answer::Yes)
    return kUninstallCancelled;

  bool complete = true;
  const std::string self = ComparablePath(programPath_);
  for (const std::string& file : info.files) {
    // The refusal check comes before the self check, so the uninstaller's own file is removed only
    // by the later self-removal.
    if (!MayDeleteFile(file) && !IsPlacedHost(file, info)) {
      refused_.push_back(file);
      continue;
    }
    if (ComparablePath(file) == self) continue;  // last
    if (vplat::fileExists(file.c_str()) && !vplat::deleteFile(file.c_str())) complete = false;
  }
  // What the engine itself writes into an installation, and the list.
  for (const char* name : {"channels.lst", "error.log", "uninstall.nfo"}) {
    const std::string path = installFolder_ + sep + name;
    if (vplat::fileExists(path.c_str()) && !vplat::deleteFile(path.c_str())) complete = false;
  }
  // Registry deletions do not affect complete, whatever their outcome.
  vplat::regDeleteKey(vplat::RegRoot::LocalMachine,
                      (std::string(kUninstallKey) + info.projectName).c_str());
  if (info.screensaverOrPlugin)
    vplat::regDeleteKey(vplat::RegRoot::LocalMachine,
                        (std::string(kViewersKey) + info.projectName).c_str());
  // Windows keeps a running program's file: the system removes it, and the folders it keeps,
  // when it next starts.
  const vplat::RemoveResult selfRemoved = vplat::deleteFileNowOrAtRestart(programPath_.c_str());
  // A removal scheduled for restart still counts as complete; only an outright failure marks the
  // run incomplete.
  if (selfRemoved == vplat::RemoveResult::Failed) {
    std::fprintf(stderr, "LmrUnInst: %s could not remove itself\n", programPath_.c_str());
    complete = false;
  } else if (selfRemoved == vplat::RemoveResult::Scheduled) {
    std::fprintf(stderr, "LmrUnInst: %s is removed when the system restarts\n",
                 programPath_.c_str());
  }
  // Deepest first, as listed; a folder that still holds something stays.
  for (const std::string& folder : info.folders) {
    if (!MayRemoveFolder(folder)) {
      refused_.push_back(folder);
      continue;
    }
    // A folder that was removed moves on, and so does a failed one when the self-removal was not
    // deferred. A failed folder never clears complete.
    if (vplat::removeFolder(folder.c_str()) || selfRemoved != vplat::RemoveResult::Scheduled)
      continue;
    // Only a folder containing the uninstaller is deferred to restart, since the program's own
    // file stays in it until then.
    if (Below(ComparablePath(folder), self)) vplat::removeFolderNowOrAtRestart(folder.c_str());
  }
  for (const std::string& path : refused_)
    std::fprintf(stderr, "LmrUnInst: not removed, outside the installation: %s\n", path.c_str());
  // Any refusal makes the exit code a failure, even when every permitted removal succeeded.
  return complete && refused_.empty() ? kUninstallDone : kUninstallFailed;
}
