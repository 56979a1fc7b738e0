# The web build's libraries. C and C++ libraries come from the prefix that tools/web/deps.sh
# builds from Debian's source packages (run here when no prefix is given); the header-only
# ones (glm, nlohmann-json) are the Debian packages the desktop build uses, seen through an
# include folder of their own, so that no other system header reaches the web compiler.
set(ZEPHYRAN_WEB_PREFIX "" CACHE PATH "Prefix of the web build's libraries (tools/web/deps.sh)")
if(NOT ZEPHYRAN_WEB_PREFIX)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/web/deps.sh
                  OUTPUT_VARIABLE deps_out RESULT_VARIABLE deps_rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT deps_rc EQUAL 0)
    message(FATAL_ERROR "tools/web/deps.sh failed (${deps_rc})")
  endif()
  string(REGEX REPLACE ".*\n" "" deps_out "${deps_out}")
  set(ZEPHYRAN_WEB_PREFIX "${deps_out}" CACHE PATH "" FORCE)
endif()
message(STATUS "Web libraries: ${ZEPHYRAN_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH ${ZEPHYRAN_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${ZEPHYRAN_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${ZEPHYRAN_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Headers the web compiler's C++ library lacks, given in its own terms (compat/).
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
# Its coroutines are still the experimental ones (see compat/coroutine), which it warns about.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The level files are compiled in as long string literals, which this compiler notes.
add_compile_options(-Wno-overlength-strings)

# No threads on the page (see src/web/README.md): an empty stand-in for the link lines.
add_library(Threads::Threads INTERFACE IMPORTED)

set(header_root ${CMAKE_BINARY_DIR}/web-headers)
set(config_root ${CMAKE_BINARY_DIR}/web-config)
file(MAKE_DIRECTORY ${header_root} ${config_root})
foreach(lib glm nlohmann)
  file(CREATE_LINK /usr/include/${lib} ${header_root}/${lib} SYMBOLIC)
endforeach()
file(WRITE ${config_root}/glmConfig.cmake
     "add_library(glm::glm INTERFACE IMPORTED)\n"
     "set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${header_root})\n")
file(WRITE ${config_root}/nlohmann_jsonConfig.cmake
     "add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
     "set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
     "  INTERFACE_INCLUDE_DIRECTORIES ${header_root})\n")
file(WRITE ${config_root}/nlohmann_jsonConfigVersion.cmake
     "set(PACKAGE_VERSION 3)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
set(glm_DIR ${config_root} CACHE PATH "" FORCE)
set(nlohmann_json_DIR ${config_root} CACHE PATH "" FORCE)

# The desktop front-end's libraries under the names it links.
set(web_lib ${ZEPHYRAN_WEB_PREFIX}/lib)
set(web_include ${ZEPHYRAN_WEB_PREFIX}/include)
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${web_lib}/libSDL2.a
                      INTERFACE_INCLUDE_DIRECTORIES ${web_include}/SDL2)
set(SDL2_INCLUDE_DIRS ${web_include}/SDL2)
add_library(web_freetype STATIC IMPORTED)
set_target_properties(web_freetype PROPERTIES IMPORTED_LOCATION ${web_lib}/libfreetype.a)
add_library(PkgConfig::SDL2_TTF STATIC IMPORTED)
set_target_properties(PkgConfig::SDL2_TTF PROPERTIES IMPORTED_LOCATION ${web_lib}/libSDL2_ttf.a
                      INTERFACE_INCLUDE_DIRECTORIES ${web_include}/SDL2
                      INTERFACE_LINK_LIBRARIES "web_freetype;SDL2::SDL2")
# WebGL 2 through Emscripten's OpenGL ES 3 headers and its own GL library.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
add_library(OpenGL::GL INTERFACE IMPORTED)
set_target_properties(OpenGL::GL PROPERTIES INTERFACE_LINK_OPTIONS
                      "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
add_library(ZLIB::ZLIB INTERFACE IMPORTED)
