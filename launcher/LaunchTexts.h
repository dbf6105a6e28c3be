// The launcher's messages and captions, as its users have always seen them.
#pragma once

namespace texts {

// Caption paired with kNoProjectType when ProjectStarter::Start finds no readable ProjectType
// item, just before it returns kLaunchNoProject.
constexpr const char* kErrorCaption = "Error";
// Shown when the archive has no four-byte ProjectType item that reads and passes its CRC check.
constexpr const char* kNoProjectType = "Can't find project type";
constexpr const char* kNoCheckDx8 = "Can't find project type CheckDx8";
// Shown word for word, line breaks included, so any edit changes what users read.
constexpr const char* kRunDirectXMissing =
    "DirectX 9.0C or higher was not detected on this system\n\rPlease install DirectX 9.0C or "
    "higher for this application to run.";
constexpr const char* kRunDirectXCaption = "DirectX version check error";
// Unlike the run-time text, this one closes with a question, so it suits a box that lets the user
// stop or go on.
constexpr const char* kInstallDirectXMissing =
    "DirectX 9.0C or higher was not detected on this system\r\nPlease install DirectX 9.0C or "
    "higher before running the program that is installed.\r\nContinue installation?";
constexpr const char* kInstallDirectXCaption = "DirectX version check";
constexpr const char* kNoFileLoader = "Can't init fileloader";
// Asks users to close programs that could lock the files, since a copy onto a locked file fails.
constexpr const char* kBaseFileFailed =
    "There was an error while trying to copy one of the installation files.\nPlease make sure "
    "no applications are running that might be locking some files.";
constexpr const char* kInstallErrorCaption = "Installation Error";
constexpr const char* kViewerNotStarted = "Unable to start lumenviewer.exe";
constexpr const char* kInstalled =
    "Installation successfully completed!\r\nYou are able to find the installed program in the "
    "Start menu.";
constexpr const char* kRegistryFailed = "Error can't write in registry";
// The screensaver and plug-in texts share their first line with kRunDirectXMissing and differ only
// in what will not work.
constexpr const char* kSaverDirectXMissing =
    "DirectX 9.0C or higher was not detected on this system\n\rDirectX 9.0C or higher needs to "
    "be installed before the screen saver will work.";
constexpr const char* kPluginDirectXMissing =
    "DirectX 9.0C or higher was not detected on this system\n\rDirectX 9.0C or higher needs to "
    "be installed before the winamp plugin will work.";
constexpr const char* kHostInstalled = "Installation successfully completed!";
constexpr const char* kSaverCopyFailed = "Unable to copy screensaver to system directory";
constexpr const char* kNoWinampVersion = "Can't find winamp version";
constexpr const char* kWinampNotFound =
    "WinAmp 2.x or 5.x installation folder could not be detected by the installer. This program "
    "needs WinAmp 2.x or 5.x (not 3.x) to run.\nWould you like to continue and manually select "
    "your WinAmp folder?";
// Title of the folder dialog offered after kWinampNotFound, when the user chooses to pick the
// folder by hand.
constexpr const char* kWinampFolderTitle = "Select Main WinAmp Install Folder";
// Our own: a project name that would place a file outside the folder it is meant for.
constexpr const char* kNameNotPlain = "The project name cannot name a file: ";
// Our own: an archive whose item would be written outside the working folder.
constexpr const char* kNameLeavesFolder = "An archive item leaves the working folder: ";

}  // namespace texts
