# The plug-in template as an author outside the tree uses it: install this build (the
# installation and the SDK in one prefix), build the template against it in the documented three
# commands, and have the installed viewer run a project that holds the template channel.
# -DBUILD_DIR=<this build> -DTEMPLATE=<examples/plugin-template> -DWORK=<scratch folder>
# -DGENERATOR=<generator> -DBUILD_TYPE=<configuration> -DFRAMES=<n>
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command} failed (${result})\n${output}\n${errors}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
set(prefix "${WORK}/installation")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")

run(${CMAKE_COMMAND} -S "${TEMPLATE}" -B "${WORK}/build" -G "${GENERATOR}"
  "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}")
run(${CMAKE_COMMAND} --build "${WORK}/build")
run(${CMAKE_COMMAND} --install "${WORK}/build" --prefix "${prefix}")

set(ENV{VEXILON_REGISTRY} "${WORK}/registry.reg")
set(ENV{VEXILON_HEADLESS} 1)
file(MAKE_DIRECTORY "${prefix}/template")
run("${prefix}/MakeTemplateProject" "${prefix}" "${prefix}/template")
execute_process(COMMAND "${prefix}/LumenViewer" --frames ${FRAMES} --stats template/Template.lmr
  WORKING_DIRECTORY "${prefix}" RESULT_VARIABLE result OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed viewer exited with ${result}\n${errors}")
endif()
string(FIND "${output}" "1: Template channel passes: ${FRAMES}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the template channel did not run every pass\n${errors}")
endif()
