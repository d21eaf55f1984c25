# The Debian package of the program: configure a Release tree, then `cpack -G DEB` in it.
# The icons, desktop entry and metainfo are installed by resources/, the program by app/.

set(TOLMARK_PACKAGE_MAINTAINER "The Tolmark Calculator developers <calculator@tolmark.example>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME tolmark-calculator)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tolmark Calculator developers")
set(CPACK_PACKAGE_CONTACT "${TOLMARK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://tolmark.github.io/calculator/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for Galleons, Sickles and Knuts")
# CPack puts the summary above this as the first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tolmark Calculator is a small desktop calculator for a coin currency of
three denominations: gold Galleons, silver Sickles and bronze Knuts.
It sorts any amount into whole coins, adds, subtracts, multiplies and
divides amounts with a tape of every operand and result, values the
amount in US dollars at an exchange rate that can be changed, keeps an
amount in memory and nests calculations in parentheses.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TOLMARK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries come from shlibdeps; the window system plugins are loaded at run time, so
# shlibdeps cannot see them, and Qt only recommends them. The window is laid out for the
# Liberation fonts, which nothing else brings in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CPACK_PACKAGE_HOMEPAGE_URL}")

# What Debian wants beside the program: the copyright file, the changelog and the manual
# page, the last two compressed as Debian compresses them (gzip -9n, no time stamp).
if(UNIX AND NOT APPLE)
    set(_tolmark_debian_src ${PROJECT_SOURCE_DIR}/resources/debian)
    set(_tolmark_debian_out ${PROJECT_BINARY_DIR}/debian-files)
    find_program(TOLMARK_GZIP gzip REQUIRED)
    set(_tolmark_compressed)
    foreach(name changelog tolmark-calculator.1 tolmark-calc.1)
        add_custom_command(
            OUTPUT ${_tolmark_debian_out}/${name}.gz
            COMMAND ${CMAKE_COMMAND} -E make_directory ${_tolmark_debian_out}
            COMMAND ${CMAKE_COMMAND} -E copy ${_tolmark_debian_src}/${name} ${_tolmark_debian_out}/${name}
            COMMAND ${TOLMARK_GZIP} -9nf ${_tolmark_debian_out}/${name}
            DEPENDS ${_tolmark_debian_src}/${name}
            VERBATIM)
        list(APPEND _tolmark_compressed ${_tolmark_debian_out}/${name}.gz)
    endforeach()
    add_custom_target(tolmark_debian_files ALL DEPENDS ${_tolmark_compressed})

    set(_tolmark_docdir ${CMAKE_INSTALL_DATADIR}/doc/tolmark-calculator)
    install(FILES ${_tolmark_debian_src}/copyright DESTINATION ${_tolmark_docdir})
    install(FILES ${_tolmark_debian_out}/changelog.gz DESTINATION ${_tolmark_docdir})
    install(FILES ${_tolmark_debian_out}/tolmark-calculator.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

include(CPack)
