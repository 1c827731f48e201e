# SPDX-License-Identifier: MIT
# The documents installed with the programs, and the Debian package made by
# CPack (cpack -G DEB in the build folder). The changelog is CHANGELOG.md in
# the Debian format.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/agromach)
set(AGROMACH_MAINTAINER "agromach developers <agromach@example.org>"
    CACHE STRING "The Maintainer of the Debian package: a name and an address")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT changelog.gz
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/packaging/debian_changelog.py
          ${PROJECT_SOURCE_DIR}/CHANGELOG.md agromach ${AGROMACH_MAINTAINER} changelog
  COMMAND gzip -9 -n -f changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/packaging/debian_changelog.py
  COMMENT "Making the Debian changelog from CHANGELOG.md"
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${doc_dir})
# The README, and the teacher's guides in English and in Slovak.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/guide.md
              ${PROJECT_SOURCE_DIR}/docs/sprievodca.md
        DESTINATION ${doc_dir})

# The Debian package: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME agromach)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "teaching calculators of agricultural machinery management")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${AGROMACH_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the libraries the programs link; SDL is loaded when a window
# opens, libcups when a CUPS queue is printed to, libxlsxwriter for a
# workbook and cairo (with the DejaVu fonts it embeds) for a report, so they
# are only recommended, where the build has them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(recommends)
if(AGROMACH_WINDOW)
  list(APPEND recommends libsdl2-2.0-0)
endif()
if(AGROMACH_CUPS)
  list(APPEND recommends libcups2)
endif()
if(TARGET workbook)
  list(APPEND recommends libxlsxwriter4)
endif()
if(TARGET report)
  list(APPEND recommends libcairo2 fonts-dejavu-core)
endif()
list(JOIN recommends ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
# A cross build makes the package of its target (arm64 from the aarch64
# preset), whose dependencies dpkg-shlibdeps finds among the target's
# libraries installed through multiarch.
if(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE)
  execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                  OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
Two interactive calculators for students of agricultural engineering and
their teachers, with Slovak screens in plain ASCII.
.
obilniny, the harvest-line planner, walks through the method of composing a
machine line for combine harvesting of cereals, then composes a harvest
complex from a built-in catalogue and shows its machine counts and costs for
1 to 15 combines as a table and a graph.
.
plowcost, the ploughing-set cost comparison, compares the costs per hectare
of two tractor-and-plough sets over their annual output, as a table on the
screen or the printer (a line printer, a file or a CUPS queue) and a graph,
with the output at which both cost the same.
.
Both run in a desktop window or full-screen in a terminal.")
include(CPack)
