# Runs lumenar-render on an X file and checks its pictures, then on a file that is no X file.
# -DPROGRAM=<lumenar-render> -DEMULATOR=<emulator or empty> -DOUT=<folder for the pictures>
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${EMULATOR} ${PROGRAM} --x fixtures/x/test_cube_text.x --frames 3
                        --size 64x48 --out ${OUT}
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lumenar-render exited with ${result}\n${errors}")
endif()
foreach(picture frame_0000.png frame_0001.png frame_0002.png animation.gif)
  if(NOT EXISTS ${OUT}/${picture})
    message(FATAL_ERROR "lumenar-render wrote no ${picture}")
  endif()
endforeach()
file(READ ${OUT}/animation.gif head LIMIT 6 HEX)
if(NOT head STREQUAL "474946383961")  # "GIF89a"
  message(FATAL_ERROR "animation.gif is no GIF: ${head}")
endif()

execute_process(COMMAND ${EMULATOR} ${PROGRAM} --x fixtures/x/NOTICE --out ${OUT}/bad
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0 OR NOT errors MATCHES "not an X file")
  message(FATAL_ERROR "a file that is no X file gave ${result}: ${errors}")
endif()
