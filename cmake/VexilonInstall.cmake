# The installation as a user gets it: the viewer and the engine core in one folder, every
# channel plug-in in channels/, support libraries in 3rd/, the sample project in sample/. The
# build tree's bin folder has the same layout, and `cmake --install` copies it to the prefix.

# The support library folder exists even when no support library is built.
add_custom_target(install_layout ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/bin/3rd")

set(vexilon_programs)
foreach(target LumenViewer lumenar-render)
  if(TARGET ${target})
    list(APPEND vexilon_programs ${target})
  endif()
endforeach()
install(TARGETS Vexilon vexilon_codec ${vexilon_programs} EXPORT VexilonTargets
  RUNTIME DESTINATION . LIBRARY DESTINATION . ARCHIVE DESTINATION lib)

set(vexilon_channel_plugins)
foreach(target BaseFileLoader BaseFileSaver BaseDirectory BaseCompressionTranslator
               BaseBackgroundLoader BaseFileDialog BaseMatrixInterpolateSet BaseTickCount
               BaseValue BaseEnvelope BaseObjectData BaseSkinnedCharacter BaseXFileImport
               ExampleClock ExamplePassRate)
  if(TARGET ${target})
    list(APPEND vexilon_channel_plugins ${target})
  endif()
endforeach()
install(TARGETS ${vexilon_channel_plugins}
  RUNTIME DESTINATION channels LIBRARY DESTINATION channels)

install(DIRECTORY DESTINATION 3rd)
if(TARGET sample_project)
  install(FILES "${CMAKE_BINARY_DIR}/bin/sample/Sample.lmr" "${CMAKE_BINARY_DIR}/bin/sample/Sample.cgr"
    DESTINATION sample)
endif()

# The plug-in SDK, beside the installation it builds for: the public headers (the top of
# engine/; the subsystem folders stay inside), the engine's link library (on Windows its import
# library in lib/) and a CMake package, so that a plug-in outside this tree builds with
# find_package(Vexilon) and vexilon_add_plugin (examples/plugin-template).
include(CMakePackageConfigHelpers)
file(GLOB vexilon_sdk_headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/engine/*.h")
install(FILES ${vexilon_sdk_headers} DESTINATION include/vexilon)
install(EXPORT VexilonTargets NAMESPACE Vexilon:: DESTINATION lib/cmake/Vexilon)
configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/VexilonConfig.cmake.in"
  "${CMAKE_BINARY_DIR}/sdk/VexilonConfig.cmake" INSTALL_DESTINATION lib/cmake/Vexilon)
write_basic_package_version_file("${CMAKE_BINARY_DIR}/sdk/VexilonConfigVersion.cmake"
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES "${CMAKE_BINARY_DIR}/sdk/VexilonConfig.cmake"
  "${CMAKE_BINARY_DIR}/sdk/VexilonConfigVersion.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/VexilonSdkPlugin.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/VexilonModuleRules.cmake"
  DESTINATION lib/cmake/Vexilon)
