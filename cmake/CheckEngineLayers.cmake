# The engine's subsystems depend one way: foundation, then graph, then groups, then host. A file
# may include the headers of its own subsystem and of those below it; a header of a subsystem
# above it only where the class model itself needs one, as listed below. A header belongs to
# the subsystem whose folder holds it or its source file (Vlt_List.h to foundation, for
# Vlt_List.cpp); a public header without a source of its own (a record) belongs to none.
# Run at build time: a new crossing fails the build, naming the file and the header.
# -DENGINE_DIR=<engine/> -DSTAMP=<file written when the layers hold>
cmake_minimum_required(VERSION 3.25)
set(order foundation graph groups host)

# "<subsystem>:<header>" crossings that the class model requires.
set(allowed
  # Every channel and every group reaches the engine's services through its engine pointer
  # (EngineInterface, EngineInterfaceExt), which the host implements.
  graph:EngineInterface.h graph:EngineInterfaceExt.h
  groups:EngineInterface.h groups:EngineInterfaceExt.h
  # A channel lives in a group: the calls of Vlt_Channel and ChannelInternal take and answer
  # groups, and pools are kept per group.
  graph:Vlt_ChannelGroup.h
  # A channel writes and reads its engine block itself (SaveChannel, LoadChannel), in the group
  # file format.
  graph:ChannelBlockReader.h graph:ChannelBlockWriter.h
  # A public call whose target group is not loaded asks the outside background loader for it,
  # finding the group's file from the path stored relative to the calling group's file.
  graph:Vco_BackgroundLoaderChannel.h graph:FilePathFind.h)

foreach(layer IN LISTS order)
  file(GLOB files "${ENGINE_DIR}/${layer}/*.cpp" "${ENGINE_DIR}/${layer}/*.h")
  set(files_${layer} ${files})
  foreach(file IN LISTS files)
    get_filename_component(stem "${file}" NAME_WE)
    if(NOT DEFINED owner_${stem})
      set(owner_${stem} ${layer})
    endif()
  endforeach()
endforeach()

set(crossings)
foreach(layer IN LISTS order)
  list(FIND order ${layer} level)
  foreach(file IN LISTS files_${layer})
    file(STRINGS "${file}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      get_filename_component(name "${header}" NAME)
      get_filename_component(stem "${header}" NAME_WE)
      if(NOT DEFINED owner_${stem})
        continue()
      endif()
      list(FIND order ${owner_${stem}} headerLevel)
      if(headerLevel LESS_EQUAL level OR "${layer}:${name}" IN_LIST allowed)
        continue()
      endif()
      file(RELATIVE_PATH where "${ENGINE_DIR}" "${file}")
      list(APPEND crossings "  ${where} includes ${header} (${owner_${stem}})")
    endforeach()
  endforeach()
endforeach()

if(crossings)
  list(JOIN crossings "\n" text)
  message(FATAL_ERROR "The engine's layers run foundation, graph, groups, host; these files "
    "reach a layer above their own:\n${text}\nMove or invert the dependency, or, where the "
    "class model needs it, list it in cmake/CheckEngineLayers.cmake with the reason.")
endif()
if(STAMP)
  file(WRITE "${STAMP}" "")
endif()
