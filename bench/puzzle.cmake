# The solver: fast search against the plain reference search of the puzzle tests.
zephyran_add_bench(solver_bench
  ${CMAKE_CURRENT_LIST_DIR}/solver_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/baseline/baseline_search.cpp
  ${PROJECT_SOURCE_DIR}/tests/puzzle/board_generator.cpp
  ${PROJECT_SOURCE_DIR}/tests/puzzle/reference_maker.cpp
  ${PROJECT_SOURCE_DIR}/tests/puzzle/reference_solver.cpp)
target_include_directories(solver_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(solver_bench PRIVATE zephyran_puzzle_rules)
