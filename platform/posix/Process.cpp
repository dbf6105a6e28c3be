/*
 * Starts child processes from one command-line string on POSIX, then waits for them and frees
 * their records. startProcess splits the string into arguments and prefers a bare program name
 * that is found in the start folder. It then forks, and the child changes folder and execs. A
 * close-on-exec pipe carries an exec error back, so the caller gets either a handle to a running
 * program or an error code. The handle is a heap Process that waitProcess fills once with the exit
 * code and closeProcess deletes. The hidden-window calls do nothing here and return null.
 */
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/Platform.h"

namespace vplat {

namespace {

// Record behind a ProcessHandle: ended makes waitProcess reap the child only once, and later calls
// return the cached exitCode.
struct Process {
  pid_t pid;
  bool ended;
  uint32_t exitCode;
};

// Blank-separated parts; double quotes group blanks into a part and are dropped.
std::vector<std::string> SplitCommandLine(const char* commandLine) {
  std::vector<std::string> parts;
  std::string part;
  // Example: a "b c"d splits into a and b cd; a lone "" yields one empty part, because the quote
  // sets any.
  bool quoted = false, any = false;
  for (const char* c = commandLine; *c != 0; ++c) {
    if (*c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((*c == ' ' || *c == '\t') && !quoted) {
      if (any) parts.push_back(part);
      part.clear();
      any = false;
    } else {
      part += *c;
      any = true;
    }
  }
  if (any) parts.push_back(part);
  return parts;
}

// True only for an existing regular file the caller may execute; stat follows symbolic links.
bool IsProgram(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

const char* programExtension() { return ""; }

WindowHandle createHiddenWindow(const char*, const char*) { return nullptr; }
void destroyHiddenWindow(WindowHandle) {}

std::string ownProgramPath() {
  std::vector<char> buf(PATH_MAX);
  // readlink does not add a terminator, so the length n builds the string; an error gives an empty
  // string.
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
}

ProcessHandle startProcess(const char* commandLine, const char* folder, uint32_t& errorCode) {
  errorCode = 0;
  std::vector<std::string> parts = SplitCommandLine(commandLine != nullptr ? commandLine : "");
  if (parts.empty()) {
    errorCode = ENOENT;
    return nullptr;
  }
  const std::string dir = folder != nullptr && folder[0] != 0 ? nativePath(folder) : ".";
  // The folder is searched first, as Windows searches the current folder of a new process.
  std::string program = nativePath(parts[0].c_str());
  // Only names with no slash or backslash are probed in the folder. For "tool x" with folder
  // /opt/w, program becomes /opt/w/tool if it is executable there; otherwise it stays tool and
  // execvp searches PATH.
  const bool bare = parts[0].find_first_of("/\\") == std::string::npos;
  if (bare && IsProgram(dir + "/" + program)) program = dir + "/" + program;
  std::vector<char*> argv;
  // argv points into the buffers of parts, so parts must outlive the exec; argv[0] keeps the name
  // as typed, not the resolved path.
  for (std::string& p : parts) argv.push_back(&p[0]);
  argv.push_back(nullptr);

  // The child reports a failed exec through a pipe that exec closes.
  int report[2];
  // Both ends close on exec, so a successful exec leaves the parent's read with end-of-file and no
  // bytes.
  if (::pipe2(report, O_CLOEXEC) != 0) {
    errorCode = static_cast<uint32_t>(errno);
    return nullptr;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    errorCode = static_cast<uint32_t>(errno);
    ::close(report[0]);
    ::close(report[1]);
    return nullptr;
  }
  // The child sends errno from chdir or from the failed exec as one int, then _exit skips the
  // parent's atexit handlers and stream flushes.
  if (pid == 0) {
    int error = 0;
    if (::chdir(dir.c_str()) != 0)
      error = errno;
    else if (program.find('/') != std::string::npos)
      ::execv(program.c_str(), argv.data());
    else
      ::execvp(program.c_str(), argv.data());
    if (error == 0) error = errno;
    ssize_t ignored = ::write(report[1], &error, sizeof error);
    (void)ignored;
    ::_exit(127);
  }
  ::close(report[1]);
  int error = 0;
  ssize_t n;
  do {
    n = ::read(report[0], &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  // A full int means the child failed before running the program; it is reaped here so that no
  // zombie remains, and its errno becomes errorCode.
  if (n == static_cast<ssize_t>(sizeof error)) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    errorCode = static_cast<uint32_t>(error);
    return nullptr;
  }
  return new Process{pid, false, 0};
}

// Normal exit gives the exit status; death by signal gives 128 plus the signal, so SIGKILL (9)
// gives 137; a failed waitpid gives 0xFFFFFFFF, and a null handle gives 0.
uint32_t waitProcess(ProcessHandle process) {
  Process* p = static_cast<Process*>(process);
  if (p == nullptr) return 0;
  if (!p->ended) {
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(p->pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    p->ended = true;
    if (r < 0)
      p->exitCode = 0xFFFFFFFFu;
    else if (WIFEXITED(status))
      p->exitCode = static_cast<uint32_t>(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
      p->exitCode = 128u + static_cast<uint32_t>(WTERMSIG(status));
  }
  return p->exitCode;
}

// Frees only the record; the child is neither waited for nor stopped.
void closeProcess(ProcessHandle process) { delete static_cast<Process*>(process); }

}  // namespace vplat
