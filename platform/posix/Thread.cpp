/*
 * Creates, detaches and numbers POSIX threads with small ids from one process-wide counter.
 * createThread passes the new id to Trampoline in a heap StartInfo, and the thread stores it in
 * its thread-local word before running the function. Threads started elsewhere take an id on their
 * first currentThreadId call. Handles are heap pthread_t values that closeThreadHandle detaches
 * and frees.
 */
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <new>
#include <vector>

#include "platform/Platform.h"
#include "platform/posix/StaticTls.h"

namespace vplat {

namespace {

// Thread ids are handed out by the process (a Linux tid is known only once the thread runs,
// and pthread_t is not a number): the creator knows the id before the thread starts.
std::atomic<uint32_t> nextThreadId{1};
// Zero means no id yet; handed-out ids start at 1.
VPLAT_STATIC_TLS thread_local uint32_t ownThreadId = 0;

struct StartInfo {
  ThreadFunction function;
  void* argument;
  uint32_t id;
};

void* Trampoline(void* raw) {
  StartInfo* start = static_cast<StartInfo*>(raw);
  ownThreadId = start->id;
  ThreadFunction function = start->function;
  void* argument = start->argument;
  // StartInfo is freed before the function runs, so it is not held for the thread's lifetime.
  delete start;
  function(argument);
  return nullptr;
}

}  // namespace

ThreadHandle createThread(ThreadFunction function, void* argument, uint32_t* threadId,
                          uint32_t* errorCode) {
  if (errorCode != nullptr) *errorCode = 0;
  if (function == nullptr) {
    if (errorCode != nullptr) *errorCode = 22;  // EINVAL
    return nullptr;
  }
  // nothrow new turns allocation failure into ENOMEM instead of an exception; the id is taken even
  // when creation later fails, so ids can skip.
  StartInfo* start = new (std::nothrow) StartInfo{function, argument, nextThreadId++};
  pthread_t* thread = new (std::nothrow) pthread_t;
  if (start == nullptr || thread == nullptr) {
    delete start;
    delete thread;
    if (errorCode != nullptr) *errorCode = 12;  // ENOMEM
    return nullptr;
  }
  // Copied before pthread_create, because the new thread may delete start before this call
  // returns.
  const uint32_t id = start->id;
  const int rc = ::pthread_create(thread, nullptr, Trampoline, start);
  if (rc != 0) {
    delete start;
    delete thread;
    if (errorCode != nullptr) *errorCode = static_cast<uint32_t>(rc);
    return nullptr;
  }
  if (threadId != nullptr) *threadId = id;
  return thread;
}

void closeThreadHandle(ThreadHandle thread) {
  if (thread == nullptr) return;
  pthread_t* handle = static_cast<pthread_t*>(thread);
  ::pthread_detach(*handle);
  delete handle;
}

bool terminateThread(ThreadHandle, uint32_t) { return false; }

uint32_t currentThreadId() {
  if (ownThreadId == 0) ownThreadId = nextThreadId++;
  return ownThreadId;
}

std::string currentFolder() {
  std::vector<char> buffer(4096);
  for (;;) {
    // Any getcwd failure doubles the buffer, 4096, 8192 and so on up to 1 MiB, and then gives an
    // empty string; trailing slashes are cut except for the root.
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) break;
    if (buffer.size() >= (1u << 20)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  std::string folder(buffer.data());
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace vplat
