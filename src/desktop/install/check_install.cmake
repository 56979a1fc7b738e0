# Installs the build into a fresh prefix and checks the desktop game's files are where a desktop
# looks for them. Run with -DBUILD_DIR=... -DPREFIX=...
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(f bin/zephyran share/applications/zephyran.desktop
          share/icons/hicolor/scalable/apps/zephyran.svg
          share/metainfo/example.zephyran.Zephyran.metainfo.xml)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ ${PREFIX}/share/applications/zephyran.desktop entry)
if(NOT entry MATCHES "Exec=zephyran" OR NOT entry MATCHES "Icon=zephyran")
  message(FATAL_ERROR "the menu entry does not start the installed game with its icon")
endif()
