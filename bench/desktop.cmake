zephyran_add_bench(desktop_bench ${CMAKE_CURRENT_LIST_DIR}/desktop_bench.cpp)
target_link_libraries(desktop_bench PRIVATE zephyran_desktop)
zephyran_add_bench(world_bench ${CMAKE_CURRENT_LIST_DIR}/world_bench.cpp)
target_link_libraries(world_bench PRIVATE zephyran_desktop)
