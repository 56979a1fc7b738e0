# Headless autoplay of every level of the bus game.
zephyran_add_bench(levels_bench ${CMAKE_CURRENT_LIST_DIR}/levels_bench.cpp)
target_link_libraries(levels_bench PRIVATE zephyran_content zephyran_platform)
