# Checks that the newest release in the AppStream metainfo is the project's version,
# with a date, so the software centre shows the version the package installs.
# Usage: cmake -DMETAINFO=FILE -DVERSION=X.Y -P metainfo_release.cmake
file(READ ${METAINFO} text)
string(REGEX MATCH "<release version=\"([^\"]*)\" date=\"([0-9]+-[0-9]+-[0-9]+)\"" newest "${text}")
if(NOT newest)
  message(FATAL_ERROR "${METAINFO}: no <release version=\"...\" date=\"YYYY-MM-DD\">")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${METAINFO}: the newest release is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()
