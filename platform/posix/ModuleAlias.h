// Loaded libraries under the name another module asks for them by. The system loader binds a
// needed library only to a loaded one whose soname, or whose name at load time, equals the
// name written in the module. A support library loaded from a PATH folder is loaded by its full
// path, so when it has no soname (or another one, or the module names it in another case) the
// module that needs it cannot be loaded, although the library is there. An alias is an empty
// library made in memory whose soname is the needed name and whose one dependency is that
// support library's path: the loader binds the needed name to the alias, and the module's
// lookups go on through the alias to the library. It holds no code.
#pragma once

#include <string>

namespace vplat {
namespace detail {

// Loads an alias answering to neededName for the library already loaded from libraryPath. Null
// when it cannot be made or loaded (the module's own load then reports the missing library).
void* LoadModuleAlias(const std::string& neededName, const std::string& libraryPath);

// dlclose for any library handle; for an alias it also closes the memory file it was loaded
// from, which stays open while the alias is loaded: the loader knows the alias by that file's
// /proc/self/fd path, and a later file reusing the number must not be taken for it.
void CloseLibrary(void* handle);

}  // namespace detail
}  // namespace vplat
