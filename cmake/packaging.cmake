# Installing and packaging: the install rules, the manual page and a Debian package
# made by `cpack -G DEB` in the build folder (see docs/install.md).
include(${CMAKE_CURRENT_LIST_DIR}/install_rules.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/man_page.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ludo)
set(CPACK_PACKAGE_VENDOR "The Ludo developers")
set(CPACK_PACKAGE_CONTACT "The Ludo developers <maintainers@ludogame.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ludo board game for two to four players")
set(CPACK_PACKAGE_DESCRIPTION
    "A four-colour Ludo game for two to four people sharing one device, or one person\n"
    "against the computer. Roll the die, bring your pieces out on a six, race them\n"
    "round the board and into your house with an exact roll, and send opponents home\n"
    "by landing on them, except on the star squares.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps. SDL2_image is loaded at run
# time (src/platform/backends/sdl/internal/lazy_libraries.h), so dpkg-shlibdeps cannot
# see it; the text needs the DejaVu fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-image-2.0-0, fonts-dejavu-core")
# A start that fails also shows its message in SDL's box, which on X11 draws with the X
# server's core fonts and on Wayland asks zenity; without either the message goes to
# stderr only.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xfonts-base | zenity")
include(CPack)
