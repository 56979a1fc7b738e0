# zephyran-solve: the puzzle solver on the command line (boards in, shortest solutions out).
if(NOT EMSCRIPTEN)
  add_executable(zephyran-solve ${CMAKE_CURRENT_LIST_DIR}/solve_main.cpp)
  target_link_libraries(zephyran-solve PRIVATE zephyran_puzzle_rules)
endif()
