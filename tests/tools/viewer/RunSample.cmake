# Runs the viewer on a sample project (by default the one in the build's installation layout)
# and checks its exit code and its report: every pass ran, and the example clock wrote its debug
# line.
# -DPROGRAM=<program> -DEMULATOR=<emulator or empty> -DFRAMES=<n> [-DPROJECT=<project file>]
if(NOT PROJECT)
  set(PROJECT sample/Sample.lmr)
endif()
execute_process(COMMAND ${EMULATOR} ${PROGRAM} --frames ${FRAMES} --stats ${PROJECT}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the viewer exited with ${result}\n${errors}")
endif()
string(REPLACE "\r" "" output "${output}")
foreach(expected "Passes: ${FRAMES} in " "  0: Elapsed time: " "  1: Pass rate: " "Pass time: p50 ")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the report lacks \"${expected}\"\n${errors}")
  endif()
endforeach()
