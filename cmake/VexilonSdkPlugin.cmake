# vexilon_add_plugin(<target> OUTPUT_NAME <type GUID> SOURCES <src>... [LINK_LIBRARIES <lib>...])
# A channel plug-in built against an installed Vexilon SDK (find_package(Vexilon)): a module
# named after its type GUID without a "lib" prefix, the name the engine looks it up by; C++17;
# only the entry points marked VEXILON_PLUGIN_EXPORT visible; on Linux every symbol resolved at
# link time and the engine found one folder up at run time. `cmake --install` puts it into
# <prefix>/channels, the folder an installation loads its plug-ins from.
include("${CMAKE_CURRENT_LIST_DIR}/VexilonModuleRules.cmake")

function(vexilon_add_plugin target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT_NAME" "SOURCES;LINK_LIBRARIES")
  if(NOT arg_OUTPUT_NAME)
    message(FATAL_ERROR "vexilon_add_plugin(${target}): OUTPUT_NAME (the type GUID) is required")
  endif()
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "vexilon_add_plugin(${target}): SOURCES is required")
  endif()
  add_library(${target} MODULE ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE Vexilon::Vexilon ${arg_LINK_LIBRARIES})
  target_compile_features(${target} PRIVATE cxx_std_17)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME "${arg_OUTPUT_NAME}"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  vexilon_module_rules(${target})
  if(MINGW)
    # No runtime DLL has to be shipped beside the plug-in.
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  endif()
  install(TARGETS ${target} LIBRARY DESTINATION channels RUNTIME DESTINATION channels)
endfunction()
