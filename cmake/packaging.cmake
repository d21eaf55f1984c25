# The Debian package of the program: configure a Release tree, then `cpack -G DEB` in it.
# The icons, desktop entry and metainfo are installed by resources/, the programs by app/.
# The same `cpack` run makes the debug-symbols package beside it,
# tolmark-calculator-dbgsym_<version>_<arch>.ddeb, whose files are named by build id under
# usr/lib/debug/.build-id/, where gdb looks for them.
#
# Two builds of the same sources make the same two files, whatever their folders and file
# times: the compilers' flags map the folders out (cmake/hardening.cmake), the resources
# record no times, and the archives take their times from SOURCE_DATE_EPOCH.

# The programs the package installs in /usr/bin, and their manual pages in resources/debian/:
# one line each.
set(TOLMARK_PROGRAMS
    tolmark-calculator
    tolmark-calc)
set(TOLMARK_MANUAL_PAGES
    tolmark-calculator.1
    tolmark-calc.1)
# The programs among them in which the compiler has checked every call that fortify would
# guard, so that no __*_chk call is left for lintian to find (see the override below).
set(TOLMARK_PROGRAMS_WITHOUT_CHECKED_CALLS
    tolmark-calculator)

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
# CPack strips the programs itself when it moves their debug information into the dbgsym
# package; stripping them before would leave nothing to move.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/dbgsym-package.cmake)
# Folders the installation creates get these permissions whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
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
    foreach(name changelog ${TOLMARK_MANUAL_PAGES})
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
    foreach(page IN LISTS TOLMARK_MANUAL_PAGES)
        install(FILES ${_tolmark_debian_out}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()

    # The programs are built with -D_FORTIFY_SOURCE=2, but the compiler has checked the size
    # of every call of a function that lintian counts (such as a read() of an int), so no
    # __*_chk call is left for lintian to see. The package stage checks the flags instead.
    set(_tolmark_overrides "")
    foreach(program IN LISTS TOLMARK_PROGRAMS_WITHOUT_CHECKED_CALLS)
        string(APPEND _tolmark_overrides
            "tolmark-calculator: hardening-no-fortify-functions [usr/bin/${program}]\n")
    endforeach()
    file(WRITE ${_tolmark_debian_out}/lintian-overrides "${_tolmark_overrides}")
    install(FILES ${_tolmark_debian_out}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tolmark-calculator)
endif()

# The time of the archives' members: SOURCE_DATE_EPOCH when the build is given one, else the
# time of the last commit, else the date of the changelog's latest entry. CPack reads it from
# its environment, so CPackConfig.cmake sets it there unless the `cpack` run is given its own.
set(TOLMARK_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(TOLMARK_SOURCE_DATE_EPOCH STREQUAL "")
    find_package(Git QUIET)
    if(GIT_FOUND)
        # Only the project's own history: a copy of the sources inside another repository
        # must not take that repository's time.
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE _tolmark_git_top OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE _tolmark_git_status ERROR_QUIET)
        if(_tolmark_git_status EQUAL 0 AND _tolmark_git_top STREQUAL PROJECT_SOURCE_DIR)
            execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE TOLMARK_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
        endif()
    endif()
endif()
if(TOLMARK_SOURCE_DATE_EPOCH STREQUAL "")
    find_program(TOLMARK_DPKG_PARSECHANGELOG dpkg-parsechangelog)
    mark_as_advanced(TOLMARK_DPKG_PARSECHANGELOG)
    if(TOLMARK_DPKG_PARSECHANGELOG)
        execute_process(
            COMMAND ${TOLMARK_DPKG_PARSECHANGELOG} -l ${PROJECT_SOURCE_DIR}/resources/debian/changelog
                    -S Timestamp
            OUTPUT_VARIABLE TOLMARK_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
            ERROR_QUIET)
    endif()
endif()
if(NOT TOLMARK_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(WARNING "No SOURCE_DATE_EPOCH, commit time or changelog date: the package's files "
                    "get the time of the cpack run")
    set(TOLMARK_SOURCE_DATE_EPOCH "")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/cpack-options.cmake.in
    ${PROJECT_BINARY_DIR}/cpack-options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack-options.cmake)

include(CPack)
