# The manual page, ludo(6), made at build time by help2man from `ludo --help` and
# `ludo --version`, so it always lists the options and the version the program has.
# Without help2man the build goes on without the page and says so; the package test
# (tests/install/) requires it.
find_program(LUDO_HELP2MAN help2man)
if(LUDO_HELP2MAN)
  set(LUDO_MAN_PAGE ${CMAKE_BINARY_DIR}/man/ludo.6.gz)
  # help2man dates the page by SOURCE_DATE_EPOCH when the environment sets it.
  add_custom_command(
    OUTPUT ${LUDO_MAN_PAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${LUDO_HELP2MAN} --no-info --section=6
            "--name=a game of Ludo for two to four players"
            --output=${CMAKE_BINARY_DIR}/man/ludo.6 $<TARGET_FILE:ludo>
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/man/ludo.6
    DEPENDS ludo
    COMMENT "Making the manual page ludo(6) from ludo --help"
    VERBATIM)
  add_custom_target(ludo_man_page ALL DEPENDS ${LUDO_MAN_PAGE})
  install(FILES ${LUDO_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "help2man not found: the manual page is not made")
endif()
