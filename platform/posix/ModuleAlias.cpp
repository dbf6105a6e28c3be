#include "platform/posix/ModuleAlias.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <vector>

#include "platform/Platform.h"

namespace vplat {
namespace detail {

namespace {

#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__i386__)
constexpr int kMachine = EM_386;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#else
constexpr int kMachine = EM_NONE;  // no aliases: such modules fail as before
#endif

Lock& AliasLock() {
  static Lock lock;
  return lock;
}
// The memory file of each loaded alias.
std::map<void*, int>& AliasFiles() {
  static auto* files = new std::map<void*, int>;
  return *files;
}

// Copies size bytes into the image at the offset; a piece that would not fit is left out.
void PutBytes(std::vector<unsigned char>& image, size_t at, const void* data, size_t size) {
  if (at > image.size() || size > image.size() - at) return;
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::copy(bytes, bytes + size, image.begin() + static_cast<std::ptrdiff_t>(at));
}

template <class T>
void Put(std::vector<unsigned char>& image, size_t at, const T& value) {
  PutBytes(image, at, &value, sizeof value);
}

// The image: ELF header, three program headers (one load segment over the whole file, the
// dynamic segment, a non-executable stack), the dynamic section, an empty symbol table with
// its one-bucket hash table, and the strings. The segment is writable because the loader
// relocates the dynamic section's addresses in place.
std::vector<unsigned char> AliasImage(const std::string& soname, const std::string& needed) {
  constexpr size_t kPhdrs = 3, kDyns = 8;
  const size_t phdrAt = sizeof(ElfW(Ehdr));
  const size_t dynAt = phdrAt + kPhdrs * sizeof(ElfW(Phdr));
  const size_t symAt = dynAt + kDyns * sizeof(ElfW(Dyn));
  const size_t hashAt = symAt + sizeof(ElfW(Sym));
  const size_t strAt = hashAt + 4 * sizeof(Elf32_Word);
  std::string strings(1, '\0');
  const size_t neededAt = strings.size();
  strings += needed + '\0';
  const size_t sonameAt = strings.size();
  strings += soname + '\0';
  const size_t size = strAt + strings.size();
  std::vector<unsigned char> image(size, 0);

  ElfW(Ehdr) eh{};
  std::memcpy(eh.e_ident, ELFMAG, SELFMAG);
  eh.e_ident[EI_CLASS] = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
  eh.e_ident[EI_DATA] = ELFDATA2LSB;
  eh.e_ident[EI_VERSION] = EV_CURRENT;
  eh.e_ident[EI_OSABI] = ELFOSABI_SYSV;
  eh.e_type = ET_DYN;
  eh.e_machine = kMachine;
  eh.e_version = EV_CURRENT;
  eh.e_phoff = phdrAt;
  eh.e_ehsize = sizeof(ElfW(Ehdr));
  eh.e_phentsize = sizeof(ElfW(Phdr));
  eh.e_phnum = kPhdrs;
  Put(image, 0, eh);

  ElfW(Phdr) load{};
  load.p_type = PT_LOAD;
  load.p_flags = PF_R | PF_W;
  load.p_filesz = load.p_memsz = size;
  load.p_align = 0x1000;
  ElfW(Phdr) dynamic{};
  dynamic.p_type = PT_DYNAMIC;
  dynamic.p_flags = PF_R | PF_W;
  dynamic.p_offset = dynamic.p_vaddr = dynamic.p_paddr = dynAt;
  dynamic.p_filesz = dynamic.p_memsz = kDyns * sizeof(ElfW(Dyn));
  dynamic.p_align = sizeof(void*);
  ElfW(Phdr) stack{};
  stack.p_type = PT_GNU_STACK;
  stack.p_flags = PF_R | PF_W;
  Put(image, phdrAt, load);
  Put(image, phdrAt + sizeof(ElfW(Phdr)), dynamic);
  Put(image, phdrAt + 2 * sizeof(ElfW(Phdr)), stack);

  const ElfW(Dyn) dyns[kDyns] = {
      {DT_NEEDED, {neededAt}},
      {DT_SONAME, {sonameAt}},
      {DT_HASH, {hashAt}},
      {DT_STRTAB, {strAt}},
      {DT_STRSZ, {strings.size()}},
      {DT_SYMTAB, {symAt}},
      {DT_SYMENT, {sizeof(ElfW(Sym))}},
      {DT_NULL, {0}},
  };
  PutBytes(image, dynAt, dyns, sizeof dyns);
  // The symbol table holds only the null symbol: one bucket, one chain, both empty.
  const Elf32_Word hash[4] = {1, 1, 0, 0};
  PutBytes(image, hashAt, hash, sizeof hash);
  PutBytes(image, strAt, strings.data(), strings.size());
  return image;
}

bool WriteAll(int fd, const std::vector<unsigned char>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void* LoadModuleAlias(const std::string& neededName, const std::string& libraryPath) {
  if (kMachine == EM_NONE || neededName.empty() || libraryPath.empty()) return nullptr;
  const int fd = ::memfd_create(neededName.c_str(), MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  void* handle = nullptr;
  if (WriteAll(fd, AliasImage(neededName, libraryPath))) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) ::dlerror();
  }
  if (handle == nullptr) {
    ::close(fd);
    return nullptr;
  }
  LockGuard guard(AliasLock());
  AliasFiles()[handle] = fd;
  return handle;
}

void CloseLibrary(void* handle) {
  int fd = -1;
  {
    LockGuard guard(AliasLock());
    auto it = AliasFiles().find(handle);
    if (it != AliasFiles().end()) {
      fd = it->second;
      AliasFiles().erase(it);
    }
  }
  ::dlclose(handle);
  if (fd >= 0) ::close(fd);
}

}  // namespace detail
}  // namespace vplat
