# The level data and its loader and builder, part of the content library. Every JSON file under
# data/ is compiled into the program (embed.cmake), so the game needs no files beside it.
find_package(nlohmann_json 3 REQUIRED)
file(GLOB levels_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
file(GLOB_RECURSE levels_data CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/data/*.json)
set(levels_embedded ${CMAKE_CURRENT_BINARY_DIR}/levels_embedded.cpp)
add_custom_command(
  OUTPUT ${levels_embedded}
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_LIST_DIR}/data -DOUT=${levels_embedded}
          -P ${CMAKE_CURRENT_LIST_DIR}/embed.cmake
  DEPENDS ${levels_data} ${CMAKE_CURRENT_LIST_DIR}/embed.cmake
  COMMENT "Embedding the level files")
target_sources(zephyran_content PRIVATE ${levels_sources} ${levels_embedded})
target_link_libraries(zephyran_content PUBLIC nlohmann_json::nlohmann_json)
