# The game and its headless runner.
add_library(zephyran_automation STATIC
  ${CMAKE_CURRENT_LIST_DIR}/script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/arguments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands_core.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands_game.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands_puzzle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands_drive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands_vehicle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands_autoplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/check_levels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/headless.cpp)
target_include_directories(zephyran_automation PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(zephyran_automation PUBLIC zephyran_content)

# The web build has its own page (src/web) around the same libraries.
if(NOT EMSCRIPTEN)
  add_executable(zephyran ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
  target_link_libraries(zephyran PRIVATE zephyran_automation zephyran_desktop)
endif()
