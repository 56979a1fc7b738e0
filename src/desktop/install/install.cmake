# `cmake --install` lays the game out as a desktop game: the programs, a menu entry, an icon and
# the software centre's description, in the usual places under the prefix.
include(GNUInstallDirs)
install(TARGETS zephyran RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zephyran-solve)
  install(TARGETS zephyran-solve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
set(zephyran_install_files ${CMAKE_CURRENT_LIST_DIR})
install(FILES ${zephyran_install_files}/zephyran.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${zephyran_install_files}/zephyran.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${zephyran_install_files}/example.zephyran.Zephyran.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
