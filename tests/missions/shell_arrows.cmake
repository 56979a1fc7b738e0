# Fails when a missions file includes the menu's or the start-up scene's own header: missions read
# the shell's state through shell/shell_state.h (with its keys and scene indices), never through
# the scenes that set it. Run as: cmake -DSOURCE_DIR=<repo>/src/missions -P this
cmake_minimum_required(VERSION 3.25)

set(forbidden "shell/MainMeny.h" "shell/preload.h")
set(faults 0)
file(GLOB files ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
foreach(file ${files})
  file(STRINGS ${file} includes REGEX "^#include \"shell/")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    if(header IN_LIST forbidden)
      message(SEND_ERROR "${file}: includes ${header}; missions read the shell through "
                         "shell/shell_state.h")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) of the shell's scenes from missions")
endif()
message(STATUS "missions read the shell only through its state header")
