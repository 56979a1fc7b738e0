# The solver: fast search against the plain reference search of the puzzle tests.
zephyran_add_bench(solver_bench
  ${CMAKE_CURRENT_LIST_DIR}/solver_bench.cpp
  ${PROJECT_SOURCE_DIR}/tests/puzzle/board_generator.cpp
  ${PROJECT_SOURCE_DIR}/tests/puzzle/reference_solver.cpp)
target_link_libraries(solver_bench PRIVATE zephyran_puzzle_rules)
