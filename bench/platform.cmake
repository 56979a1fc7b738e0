zephyran_add_bench(frame_bench ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp)
target_link_libraries(frame_bench PRIVATE zephyran_platform)
zephyran_add_bench(vehicle_bench ${CMAKE_CURRENT_LIST_DIR}/vehicle_bench.cpp)
target_link_libraries(vehicle_bench PRIVATE zephyran_platform)
