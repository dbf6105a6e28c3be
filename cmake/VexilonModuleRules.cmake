# The file rules every channel plug-in and support library follows, in the tree and when built
# against an installed SDK alike.

# vexilon_no_undefined(<target>)
# On Linux a shared library may leave symbols for the loader to find; on Windows it may not. So
# that a symbol nobody provides fails the Linux build and not only the Windows stage, libraries
# are linked with -z defs there. Sanitizer builds are left out: their runtime comes with the
# program, not with each library.
function(vexilon_no_undefined target)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT VEXILON_SANITIZE)
    target_link_options(${target} PRIVATE "LINKER:-z,defs")
  endif()
endfunction()

# vexilon_module_rules(<target>)
# No "lib" prefix, so that the file is named exactly as the engine looks it up; every symbol
# resolved at link time; on Linux an RPATH that finds the engine one folder up, support
# libraries in ../3rd and neighbours beside it.
function(vexilon_module_rules target)
  set_target_properties(${target} PROPERTIES PREFIX "" IMPORT_PREFIX "")
  vexilon_no_undefined(${target})
  if(NOT WIN32)
    set_target_properties(${target} PROPERTIES
      BUILD_RPATH "$ORIGIN/..:$ORIGIN/../3rd:$ORIGIN"
      INSTALL_RPATH "$ORIGIN/..:$ORIGIN/../3rd:$ORIGIN")
  endif()
endfunction()
