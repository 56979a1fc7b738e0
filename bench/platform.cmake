zephyran_add_bench(frame_bench ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp)
target_link_libraries(frame_bench PRIVATE zephyran_platform)
zephyran_add_bench(vehicle_bench ${CMAKE_CURRENT_LIST_DIR}/vehicle_bench.cpp)
target_link_libraries(vehicle_bench PRIVATE zephyran_platform)
zephyran_add_bench(physics_bench ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp)
target_link_libraries(physics_bench PRIVATE zephyran_platform)
# Headless play of a city with traffic, walkers and the bus on the autopilot.
zephyran_add_bench(city_bench ${CMAKE_CURRENT_LIST_DIR}/city_bench.cpp)
target_link_libraries(city_bench PRIVATE zephyran_content zephyran_platform)
