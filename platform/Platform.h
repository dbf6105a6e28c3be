// The platform layer: every call into the operating system that the engine, the plug-ins, the
// launcher and the hosts make goes through here, so that nothing else includes an OS header.
// One implementation for POSIX (platform/posix) and one for Win32 (platform/win32).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The layer is a static library linked into the engine core, which exports it, so that the
// engine, its plug-ins, the hosts and the tests share one copy (one user sink, one answer queue).
// Targets linking the library itself see VPLAT_EXPORTS; everyone else imports from the engine.
// A module carrying a sealed copy (VPLAT_SEALED) neither exports nor imports it.
#if defined(VPLAT_SEALED)
#define VPLAT_API
#elif defined(_WIN32)
#if defined(VPLAT_EXPORTS)
#define VPLAT_API __declspec(dllexport)
#else
#define VPLAT_API __declspec(dllimport)
#endif
#else
#define VPLAT_API __attribute__((visibility("default")))
#endif

namespace vplat {

// ------------------------------------------------------------------ modules

using ModuleHandle = void*;

// Loads a module. A name containing a path separator ('/' or '\\') is loaded as that path.
// A bare name is searched in the folders listed in the "PATH" environment variable (in order),
// then left to the system loader.
// On Linux: '\\' is treated as '/', a name ending in ".dll" (any case) is looked up with the
// ".so" ending instead, and every path component is matched ignoring case when the exact name
// does not exist (so "channels\\fileloader.dll" finds "channels/FileLoader.so"). Before dlopen,
// the module's ELF DT_NEEDED entries that the process does not hold yet and that are found in
// the PATH folders are loaded first (recursively), so that a plug-in's dependency sitting in a
// "3rd" folder on PATH resolves (the Linux loader does not read PATH).
// Returns null on failure; lastErrorCode() then tells why (2: not found, 126: a dependency is
// missing, 193: a bad or unloadable image; on Windows the system's code).
VPLAT_API ModuleHandle loadModule(const char* nameOrPath);

// Address of an exported function or variable, or null (lastErrorCode() is then 127).
VPLAT_API void* findExport(ModuleHandle module, const char* name);

// Releases a module loaded by loadModule (and on Linux the dependencies it pulled in).
VPLAT_API void freeModule(ModuleHandle module);

// True when a module file is at the path, found as loadModule finds it (on Linux "x.dll" is
// "x.so", and names are matched ignoring case), without loading it: none of its code runs.
VPLAT_API bool moduleFileExists(const char* path);

// Why the last loadModule/findExport on this thread failed; 0 after a success.
VPLAT_API uint32_t lastErrorCode();

// The system's words for the last failure on this thread (dlerror() text on Linux).
VPLAT_API const char* lastErrorText();

// ------------------------------------------------------------------ paths and files

// File extension of loadable modules without the dot: "dll" on Windows, "so" on Linux.
VPLAT_API const char* moduleExtension();

// Separator between folders in a path: '\\' on Windows, '/' on Linux.
VPLAT_API char pathSeparator();

// Separator between entries of "PATH": ';' on Windows, ':' on Linux.
VPLAT_API char pathListSeparator();

// The path the system understands for a path written the Windows way. On Linux '\\' becomes
// '/', then every component that does not exist as written is matched ignoring case against its
// folder's entries (components that match nothing stay as written). Windows: unchanged.
VPLAT_API std::string nativePath(const char* path);

// True when something (file or folder) exists at the path (through nativePath).
VPLAT_API bool fileExists(const char* path);

// Opens (creating it when missing), appends and closes, like writing one log line. The file is
// never held open, so a crash right after loses nothing already appended.
VPLAT_API bool appendToFile(const char* path, const void* data, size_t size);

// Full path of the folder that holds the running executable, without a trailing separator.
// Hosts find the engine and the plug-in folders from here; tests find their test modules.
VPLAT_API std::string executableDir();

// ------------------------------------------------------------------ file contents and folders

// Reads the whole file into data. False (data empty) when it cannot be read or is a folder.
VPLAT_API bool readFile(const char* path, std::vector<uint8_t>& data);

// Attribute bits in the Windows values, the same on every platform.
constexpr uint32_t kAttributeReadOnly = 0x01;
constexpr uint32_t kAttributeDirectory = 0x10;

// The attribute bits of a file or folder; false when nothing exists at the path. On Linux a
// file is read-only when its owner may not write it (root included, unlike an access check).
VPLAT_API bool fileAttributes(const char* path, uint32_t& attributes);

// Sets or clears the read-only attribute (on Linux: clears every write permission, or gives
// the owner write permission back).
VPLAT_API bool setReadOnly(const char* path, bool readOnly);

// Puts the file from in place of the file to in one step, replacing it when it exists: to is
// at every moment either the old file or the complete new one, also across a power cut (from is
// flushed to the disk first, and the folder after the rename). Both in the same folder.
VPLAT_API bool replaceFile(const char* from, const char* to);

// Removes a file; false when it did not exist or could not be removed.
VPLAT_API bool deleteFile(const char* path);

// The names of the files (not folders) directly in folder, sorted bytewise; false when the
// folder cannot be read.
VPLAT_API bool listFolder(const char* folder, std::vector<std::string>& names);

// ------------------------------------------------------------------ time

// Milliseconds since some fixed point, 32-bit: wraps after about 49.7 days, so compare by
// difference, never by order.
VPLAT_API uint32_t tickCount();

// Suspends the calling thread for at least ms milliseconds.
VPLAT_API void sleepMs(uint32_t ms);

// The wall clock in the local time zone (month 1-12, day 1-31, hour 0-23).
struct LocalTime {
  int year, month, day, hour, minute, second;
};
VPLAT_API LocalTime localTime();

// ------------------------------------------------------------------ ids

// A new unique id in the Windows GUID byte layout (Data1, Data2 and Data3 little-endian, then
// Data4): CoCreateGuid on Windows, a random version 4 id on Linux. Both builds store the same
// bytes, so an id written on one reads back identically on the other.
VPLAT_API void newGuid(unsigned char out16[16]);

// ------------------------------------------------------------------ environment

// Reads a variable of the process environment; false when it is not set.
VPLAT_API bool getEnv(const char* name, std::string& value);

// Sets a variable of the process environment (null value removes it). The module loader and
// child processes see the change.
VPLAT_API bool setEnv(const char* name, const char* value);

// ------------------------------------------------------------------ registry (string values)

// On Windows the real registry. On Linux a text file in the Windows ".reg" syntax, path from
// VEXILON_REGISTRY, default $XDG_CONFIG_HOME/vexilon/registry.reg ($HOME/.config when unset);
// key and value names compare ignoring case; each write replaces the file atomically.
enum class RegRoot { LocalMachine, CurrentUser, ClassesRoot };
enum class RegResult { Ok, NoKey, NoValue, NotString, Failed };

// Reads a string value. A null or empty name is the key's default value.
VPLAT_API RegResult regGetString(RegRoot root, const char* key, const char* name,
                                 std::string& value);

// Writes a string value, creating the key (and its parents) when missing.
VPLAT_API bool regSetString(RegRoot root, const char* key, const char* name, const char* value);

// Removes a value; false when it did not exist or could not be removed.
VPLAT_API bool regDeleteValue(RegRoot root, const char* key, const char* name);

// ------------------------------------------------------------------ the user

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Error, Warning, Information, Question };
enum class Answer { Ok, Cancel, Yes, No, Retry };
using WindowHandle = void*;

// Shows a message box and returns the user's answer. Where no user is present (always on
// Linux; on Windows when the box cannot be shown or VEXILON_HEADLESS=1) the box is written to
// standard error as one block and answered from the comma-separated queue in VEXILON_ANSWERS
// (ok, cancel, yes, no, retry; one consumed per box), else by the safe default: Ok for Ok,
// No for YesNo, Cancel for the others. Never blocks without a user.
VPLAT_API Answer messageBox(WindowHandle owner, const char* text, const char* caption,
                            Buttons buttons, Icon icon);

// Receives every message box instead of the user. Tests install a recorder to assert each box
// and to script the answers.
class VPLAT_API UserSink {
 public:
  virtual ~UserSink() = default;
  virtual Answer OnMessageBox(WindowHandle owner, const char* text, const char* caption,
                              Buttons buttons, Icon icon) = 0;
};

// Routes message boxes to the sink; null restores the default (the user, or the headless path).
VPLAT_API void setUserSink(UserSink* sink);

// ------------------------------------------------------------------ threads

// A lock for threads of this process. Re-entrant: the thread that holds it may enter again
// (and leaves as often as it entered), as a Windows critical section does.
class VPLAT_API Lock {
 public:
  Lock();
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  void Enter();
  void Leave();

 private:
  void* impl_;
};

// Holds a Lock for one scope.
class LockGuard {
 public:
  explicit LockGuard(Lock& lock) : lock_(lock) { lock_.Enter(); }
  ~LockGuard() { lock_.Leave(); }
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;

 private:
  Lock& lock_;
};

// Runs on a new thread with the argument given to createThread; its result is the exit code.
using ThreadFunction = uint32_t (*)(void* argument);
using ThreadHandle = void*;

// Starts a thread at once (default stack size) running function(argument). Returns its handle
// and writes its id; null on failure, with the system's error code in *errorCode (when given).
// The thread may run before this returns: it must not rely on the caller having stored the
// handle.
VPLAT_API ThreadHandle createThread(ThreadFunction function, void* argument, uint32_t* threadId,
                                    uint32_t* errorCode);

// Gives up the handle; the thread runs on and cleans up after itself when it ends.
VPLAT_API void closeThreadHandle(ThreadHandle thread);

// Stops the thread from outside with the exit code and returns once it is gone: true when it
// was stopped. Windows only; on POSIX systems a thread cannot be stopped safely from outside
// (pthread_cancel would unwind it at an arbitrary point and leave locks and objects behind),
// so this does nothing and answers false: the thread runs on, and the caller must keep
// everything it touches alive. The handle stays valid either way.
VPLAT_API bool terminateThread(ThreadHandle thread, uint32_t exitCode);

// The id of the calling thread; threads made by createThread see the id it reported.
VPLAT_API uint32_t currentThreadId();

// The process's current folder, without a trailing separator (empty when it cannot be read).
VPLAT_API std::string currentFolder();

// Makes folder the process's current folder.
VPLAT_API bool setCurrentFolder(const char* folder);

}  // namespace vplat

namespace vplat {

// ------------------------------------------------------------------ file picker and console

// Asks the user for an existing file to open. filter describes the files offered (such as
// "Lumenar file (*.lmr)"), extension is theirs without the dot. True with the chosen path, or
// false with path empty when nothing was chosen. Where no user is present (always on Linux; on
// Windows with VEXILON_HEADLESS=1) the answer is the path in VEXILON_OPEN_FILE, or nothing; a
// set VEXILON_OPEN_FILE answers on Windows too, so scripted runs never wait for a user.
VPLAT_API bool openFileDialog(WindowHandle owner, const char* filter, const char* extension,
                              std::string& path);

// Starts watching for the user's interrupt (Ctrl-C; on Windows also Ctrl-Break and the console
// closing): from then on an interrupt only sets a flag, which a program's loop polls to stop
// cleanly. Calling it again does nothing more.
VPLAT_API void watchInterrupt();

// Whether an interrupt arrived since watchInterrupt.
VPLAT_API bool interruptRequested();

// Sets or clears the flag, as an interrupt would (tests, and programs that stop themselves).
VPLAT_API void setInterruptRequested(bool requested);

// Whether standard output (1) or standard error (2) is a terminal rather than a file or a pipe.
VPLAT_API bool isTerminal(int stream);

}  // namespace vplat

namespace vplat {

// ------------------------------------------------------------------ files read in place

using FileHandle = void*;

// Opens an existing file for reading while others may read it too; null when it cannot be
// opened (or is a folder).
VPLAT_API FileHandle openFileForReading(const char* path);

// The file's size in bytes; false when it cannot be told.
VPLAT_API bool openFileSize(FileHandle file, uint64_t& size);

// Reads exactly size bytes at offset; false when fewer could be read.
VPLAT_API bool readFileAt(FileHandle file, uint64_t offset, void* buffer, size_t size);

// The file's last-write time in the Windows file-time form on every platform (100-nanosecond
// intervals since 1601-01-01 UTC), so that stored times compare the same everywhere; false when
// it cannot be told.
VPLAT_API bool openFileLastWriteTime(FileHandle file, uint64_t& time);

VPLAT_API void closeFile(FileHandle file);

// ------------------------------------------------------------------ writing files and folders

// Creates the file, replacing one that exists, and writes the bytes; false when it cannot be
// created or not every byte was written (what was written then stays).
VPLAT_API bool writeFile(const char* path, const void* data, size_t size);

// Lets the file be run as a program (Linux: execute permission for whoever may read it);
// Windows needs nothing.
VPLAT_API bool markExecutable(const char* path);

// Creates an empty file only when nothing exists at the path, in one step, so that of several
// processes trying at once exactly one succeeds.
VPLAT_API bool createFileExclusive(const char* path);

// Copies a file, replacing the target when it exists.
VPLAT_API bool copyFile(const char* from, const char* to);

// The system's error code of the last file or folder call of this thread that failed
// (GetLastError on Windows, errno elsewhere), for messages that show it.
VPLAT_API uint32_t lastFileError();

enum class FolderResult { Created, Exists, Failed };

// Creates one folder (its parent must exist). Exists when something is already there.
VPLAT_API FolderResult createFolder(const char* path);

// Removes an empty folder.
VPLAT_API bool removeFolder(const char* path);

// Removing what a running program holds. Windows keeps the file of a running program (an
// uninstaller's own file among them) and its folder; the system's way for such files is to
// remove them when it next starts, in the order they were given, a folder only if it is empty
// by then. POSIX systems remove them at once.
enum class RemoveResult { Removed, Scheduled, Failed };

// Removes the file at once, or else has the system remove it when it next starts.
VPLAT_API RemoveResult deleteFileNowOrAtRestart(const char* path);

// Removes the empty folder at once, or else has the system remove it when it next starts
// (when the files scheduled before it have gone).
VPLAT_API RemoveResult removeFolderNowOrAtRestart(const char* path);

// Whether the file or folder is to be removed when the system next starts; never on POSIX.
VPLAT_API bool removalScheduled(const char* path);

// The files and the sub-folders directly in folder, each sorted bytewise. A symbolic link (or
// a junction) is listed as a file, never as a folder, so that walking a tree never leaves it.
VPLAT_API bool listFolderEntries(const char* folder, std::vector<std::string>& files,
                                 std::vector<std::string>& folders);

// The user's folder for temporary files, ending with the path separator; false when unknown.
VPLAT_API bool tempFolder(std::string& path);

// ------------------------------------------------------------------ programs

// The path of the running program's own file. On Windows, as the launcher has always found
// itself: the process's command line with every double quote removed, cut to 259 characters.
// Elsewhere the running executable's path.
VPLAT_API std::string ownProgramPath();

// The file name ending of programs: ".exe" on Windows, none on Linux.
VPLAT_API const char* programExtension();

// A window that is never shown, for programs whose only windows are the system's dialogs: it
// gives the engine a window handle and ends the program's waits when the session ends. Null
// where there are no windows (Linux).
VPLAT_API WindowHandle createHiddenWindow(const char* className, const char* title);
VPLAT_API void destroyHiddenWindow(WindowHandle window);

using ProcessHandle = void*;

// Starts commandLine (program and arguments separated by blanks; a part may be quoted with
// double quotes) in folder, with this process's environment. A program named without a folder
// is looked for in folder first, then through the system's search. Null on failure, with the
// system's error code in errorCode.
VPLAT_API ProcessHandle startProcess(const char* commandLine, const char* folder,
                                     uint32_t& errorCode);

// Waits until the process ends, handling the calling thread's window messages meanwhile, and
// answers its exit code (a process killed by a signal answers 128 + the signal). The handle
// stays valid until closeProcess.
VPLAT_API uint32_t waitProcess(ProcessHandle process);

// Gives up the handle; a process still running runs on.
VPLAT_API void closeProcess(ProcessHandle process);

// ------------------------------------------------------------------ shell

// The user's folder of Start-menu programs, without a trailing separator. On Linux the folder
// of desktop entries, $XDG_DATA_HOME/applications ($HOME/.local/share when unset).
VPLAT_API bool programsFolder(std::string& path);

// The file name ending of a shortcut: ".lnk" on Windows, ".desktop" on Linux.
VPLAT_API const char* shortcutExtension();

// Writes a shortcut file at linkPath that starts target with arguments (may be empty) in
// workingFolder. Windows: a shell link through COM. Linux: a freedesktop desktop entry named
// after the link file, with the description as its comment.
VPLAT_API bool createShortcut(const char* linkPath, const char* target, const char* arguments,
                              const char* description, const char* workingFolder);

// Asks for a folder with the platform's folder browser. Where no user is present (always on
// Linux; on Windows with VEXILON_HEADLESS=1, or whenever it is set) the answer is the path in
// VEXILON_INSTALL_DIR, or nothing. True with the chosen folder.
VPLAT_API bool chooseFolder(WindowHandle owner, const char* title, std::string& folder);

// The target-folder question of an install: the program's "IDD_ISNTALLDIALOG" dialog resource
// (an edit box with the proposed folder, Browse..., Install, Cancel) under the title. Where no
// user is present VEXILON_INSTALL_DIR answers, else the proposed folder is accepted. True when
// the user chose Install; folder then holds the target.
VPLAT_API bool askInstallFolder(WindowHandle owner, const char* title, std::string& folder);

// A progress display for long work: the program's "IDD_PROGRESSBAR" dialog on Windows; a bar on
// standard error when that is a terminal; nothing otherwise. Positions run from 0 to range.
class VPLAT_API Progress {
 public:
  Progress();
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Show(WindowHandle owner, const char* caption, int range);
  void SetCaption(const char* caption);
  void SetPosition(int position);
  void Close();

 private:
  void* impl_;
};

// ------------------------------------------------------------------ screensavers and hosted
// modules

// The folder that stands for Windows' system folder (where screensavers are installed), without
// a trailing separator. Windows: the system folder. Linux: VEXILON_SYSTEM_DIR, else
// $XDG_DATA_HOME/vexilon/screensavers ($HOME/.local/share when unset), created when missing.
VPLAT_API bool systemFolder(std::string& path);

// The file of the module (program or shared library) that holds the address; empty when
// unknown. A library finds the files installed beside it from here.
VPLAT_API std::string modulePathOf(const void* address);

// The window a screensaver draws into. parent null: a window covering the screen; otherwise a
// child filling the parent (the preview of the screensaver settings). Null where there are no
// windows (Linux, where the window a screensaver is given is drawn into by the project's own
// channels) or when it cannot be made.
VPLAT_API WindowHandle createSaverWindow(WindowHandle parent, const char* title);

// Handles the window's pending messages without waiting. False once the window was closed, or,
// for a screen-covering window, once the user pressed a key or a mouse button or moved the
// mouse: a screensaver ends on input. Without a window: false once an interrupt arrived
// (watchInterrupt), so that a screensaver host on Linux ends when it is told to stop.
VPLAT_API bool pumpSaverWindow(WindowHandle window);

VPLAT_API void destroySaverWindow(WindowHandle window);

// ------------------------------------------------------------------ registry keys

// Removes a key with its values (and, on Linux, the keys below it); false when it did not exist
// or could not be removed.
VPLAT_API bool regDeleteKey(RegRoot root, const char* key);

}  // namespace vplat
