# vexilon_add_test(<target> SOURCES <src>... [LINK_LIBRARIES <lib>...] [INCLUDES <dir>...]
#                  [DEPENDS <target>...] [TEST_PLUGINS] [NO_VPTR_CHECK])
# A GoogleTest executable in bin/, linked to gtest_main. Tests are listed when ctest runs
# (PRE_TEST), so that a cross build lists them through the emulator (Wine) at test time
# instead of at build time. Tests run in bin/, beside the libraries they load.
# Every test sees the source root, tests/ (the shared helpers in tests/support) and tests/engine
# (the fixtures of the engine's subsystems). TEST_PLUGINS adds the declarations of the test
# plug-ins and builds them first. DEPENDS names modules the tests load at run time.
# NO_VPTR_CHECK is for tests that reach classes whose type information lives hidden in a plug-in,
# out of reach of the sanitizer's dynamic type check.
function(vexilon_add_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "TEST_PLUGINS;NO_VPTR_CHECK" ""
    "SOURCES;LINK_LIBRARIES;INCLUDES;DEPENDS")
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "vexilon_add_test(${target}): SOURCES is required")
  endif()
  add_executable(${target} ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE GTest::gtest_main ${arg_LINK_LIBRARIES})
  target_include_directories(${target} PRIVATE
    ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/engine
    ${arg_INCLUDES})
  if(arg_TEST_PLUGINS)
    target_include_directories(${target} PRIVATE ${VEXILON_TEST_PLUGIN_INCLUDES})
    add_dependencies(${target} host_test_plugins)
  endif()
  if(arg_DEPENDS)
    add_dependencies(${target} ${arg_DEPENDS})
  endif()
  if(arg_NO_VPTR_CHECK AND VEXILON_SANITIZE MATCHES "undefined")
    target_compile_options(${target} PRIVATE -fno-sanitize=vptr)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/bin"
    PROPERTIES TIMEOUT 300)
endfunction()

# vexilon_add_test_plugin(<target> DIR <subdir> OUTPUT_NAME <file name> SOURCES <src>...
#                         [DEFINITIONS <def>...] [LINK_LIBRARIES <lib>...])
# A channel plug-in built only for the tests, named after its type GUID and put into
# bin/<subdir> the way real plug-ins are installed.
function(vexilon_add_test_plugin target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DIR;OUTPUT_NAME" "SOURCES;DEFINITIONS;LINK_LIBRARIES")
  vexilon_add_plugin(${target} DIR ${arg_DIR} OUTPUT_NAME ${arg_OUTPUT_NAME} MODULE
    SOURCES ${arg_SOURCES}
    LINK_LIBRARIES ${arg_LINK_LIBRARIES})
  target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${VEXILON_TEST_PLUGIN_INCLUDES})
endfunction()

# vexilon_add_program_test(<name> SCRIPT <script> PROGRAM <target> [ARGS -D<var>=<value>...]
#                          [ENVIRONMENT <var=value>...])
# Runs a program of the build from bin/ through a CMake script that checks its exit code and
# output; the script gets the program as -DPROGRAM and the emulator (Wine) as -DEMULATOR.
function(vexilon_add_program_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SCRIPT;PROGRAM" "ARGS;ENVIRONMENT")
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND}
      -DPROGRAM=$<TARGET_FILE:${arg_PROGRAM}>
      "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
      ${arg_ARGS}
      -P ${arg_SCRIPT}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 ENVIRONMENT "${arg_ENVIRONMENT}")
endfunction()
