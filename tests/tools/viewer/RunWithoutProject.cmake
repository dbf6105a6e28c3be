# Starts the viewer with no project and no file chosen, as a user who cancels the file dialog:
# it must ask for the project through the file dialog channel and exit with 3, not crash.
# -DPROGRAM=<program> -DEMULATOR=<emulator or empty>
unset(ENV{VEXILON_OPEN_FILE})
execute_process(COMMAND ${EMULATOR} ${PROGRAM} --frames 1
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 3)
  message(FATAL_ERROR "the viewer exited with ${result}, not 3\n${output}\n${errors}")
endif()
