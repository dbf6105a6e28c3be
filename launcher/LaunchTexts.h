// The launcher's messages and captions, as its users have always seen them.
#pragma once

namespace texts {

constexpr const char* kErrorCaption = "Error";
constexpr const char* kNoProjectType = "Can't find project type";
constexpr const char* kNoCheckDx8 = "Can't find project type CheckDx8";
constexpr const char* kRunDirectXMissing =
    "DirectX 9.0C or higher was not detected on this system\n\rPlease install DirectX 9.0C or "
    "higher for this application to run.";
constexpr const char* kRunDirectXCaption = "DirectX version check error";
constexpr const char* kInstallDirectXMissing =
    "DirectX 9.0C or higher was not detected on this system\r\nPlease install DirectX 9.0C or "
    "higher before running the program that is installed.\r\nContinue installation?";
constexpr const char* kInstallDirectXCaption = "DirectX version check";
constexpr const char* kNoFileLoader = "Can't init fileloader";
constexpr const char* kBaseFileFailed =
    "There was an error while trying to copy one of the installation files.\nPlease make sure "
    "no applications are running that might be locking some files.";
constexpr const char* kInstallErrorCaption = "Installation Error";
constexpr const char* kViewerNotStarted = "Unable to start lumenviewer.exe";
constexpr const char* kInstalled =
    "Installation successfully completed!\r\nYou are able to find the installed program in the "
    "Start menu.";
constexpr const char* kRegistryFailed = "Error can't write in registry";
// Our own: an archive whose item would be written outside the working folder.
constexpr const char* kNameLeavesFolder = "An archive item leaves the working folder: ";

}  // namespace texts
