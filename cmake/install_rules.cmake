# What `cmake --install` puts where, under the usual Linux prefix layout:
#   bin/ludo                                    the game
#   share/ludo/Assets/                          its content (scenes, pictures, GIFs, music)
#   share/ludo/demo.script                      the headless demo match (scripts/demo.script)
#   share/applications/, share/metainfo/        the menu entry and the software-centre data
#   share/icons/hicolor/<size>/apps/            the icon (tools/make_icons/)
#   share/man/man6/ludo.6.gz                    the manual page (cmake/man_page.cmake)
#   share/doc/ludo/                             the headless runner's and the scene format's notes
# The binary's own rule is beside its target (src/CMakeLists.txt); the installed game
# finds share/ludo/ from its own folder by LUDO_CONTENT_DIR_FROM_BINARY.
include(GNUInstallDirs)

set(LUDO_APP_ID net.ludogame.Ludo)
set(LUDO_CONTENT_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/ludo)
# The content folder as seen from the binary's folder, e.g. "../share/ludo".
file(RELATIVE_PATH LUDO_CONTENT_DIR_FROM_BINARY ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${LUDO_CONTENT_INSTALL_DIR})

install(DIRECTORY ${CMAKE_SOURCE_DIR}/Assets DESTINATION ${LUDO_CONTENT_INSTALL_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/scripts/demo.script DESTINATION ${LUDO_CONTENT_INSTALL_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${LUDO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${LUDO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/docs/headless.md ${CMAKE_SOURCE_DIR}/docs/scene-format.md
              ${CMAKE_SOURCE_DIR}/docs/protocol.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The room server's unit (the program's own rule is in src/CMakeLists.txt).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ludo-server.service DESTINATION lib/systemd/system)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
