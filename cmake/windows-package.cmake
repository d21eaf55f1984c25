# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# The Windows build's program files and their packages: the resources in the two programs,
# the DLLs they run with, and CPack's NSIS installer and portable ZIP of the same files:
#   cpack -G NSIS   ->  tolmark-calculator-<version>-win64.exe
#   cpack -G ZIP    ->  tolmark-calculator-<version>-win64.zip
# Everything lands in one folder, bin/ under the installation's root: the programs, the Qt and
# compiler run-time DLLs, and Qt's plugins in platforms/ and styles/ beside them, where Qt
# looks first (the application's own folder). The build folder holds the same DLLs and
# plugins beside its programs, so that the programs and the tests run from there too.

# The icon, the version block and the manifest (common controls 6) in each program file.
set(_tolmark_rc_dir ${PROJECT_SOURCE_DIR}/resources/windows)
# (Source properties belong to a folder: set for the folders of the two programs' targets.)
foreach(rc tolmark.rc tolmark-calc.rc)
    set_source_files_properties(${_tolmark_rc_dir}/${rc}
        TARGET_DIRECTORY tolmark-calculator tolmark-calc PROPERTIES
        OBJECT_DEPENDS "${_tolmark_rc_dir}/tolmark.rc;${_tolmark_rc_dir}/tolmark.manifest;${_tolmark_rc_dir}/tolmark.ico")
endforeach()
target_sources(tolmark-calculator PRIVATE ${_tolmark_rc_dir}/tolmark.rc)
target_sources(tolmark-calc PRIVATE ${_tolmark_rc_dir}/tolmark-calc.rc)
# tolmark-calc joins the other programs in the build folder's root, beside the DLLs.
set_target_properties(tolmark-calc PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# tolmark-calc carries the compiler's run time itself, so that the program file runs when
# copied alone (the window needs Qt's DLLs anyway).
target_link_options(tolmark-calc PRIVATE -static)

# The shipped files are stripped; their debug information goes to debug/, in the folders of
# the installation (debug/bin/<file>.debug), and each file names its .debug file in a debug
# link, where a debugger finds it once the archive is unpacked over the installation.
# scripts/build-windows packs debug/ beside the installer. The programs are stripped as they
# are installed (the build folder's keep their debug information), the DLLs as they are
# copied into the build folder.
set(TOLMARK_DEBUG_DIR ${CMAKE_BINARY_DIR}/debug)
foreach(program tolmark-calculator tolmark-calc)
    # No link time in the header: two builds of the same sources give the same program.
    target_link_options(${program} PRIVATE LINKER:--no-insert-timestamp)
endforeach()
# objcopy writes the time of the copy into the header unless SOURCE_DATE_EPOCH names one.
set(TOLMARK_OBJCOPY ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
install(CODE "set(TOLMARK_OBJCOPY \"${TOLMARK_OBJCOPY}\")
set(TOLMARK_DEBUG_BIN \"${TOLMARK_DEBUG_DIR}/${CMAKE_INSTALL_BINDIR}\")
set(TOLMARK_BINDIR \"${CMAKE_INSTALL_BINDIR}\")")
install(CODE [[
    file(MAKE_DIRECTORY ${TOLMARK_DEBUG_BIN})
    foreach(program tolmark-calculator.exe tolmark-calc.exe)
        set(installed "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TOLMARK_BINDIR}/${program}")
        set(debug "${TOLMARK_DEBUG_BIN}/${program}.debug")
        execute_process(COMMAND ${TOLMARK_OBJCOPY} --only-keep-debug ${installed} ${debug}
            COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND ${TOLMARK_OBJCOPY} --strip-all --add-gnu-debuglink=${debug}
            ${installed} COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
]])

# The run-time DLLs: Qt's from the Qt found, the compiler's from the MinGW toolchain.
get_target_property(_tolmark_qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT _tolmark_qt_core)
    get_target_property(_tolmark_qt_core Qt6::Core LOCATION)
endif()
get_filename_component(_tolmark_qt_bin ${_tolmark_qt_core} DIRECTORY)
get_filename_component(_tolmark_qt_root ${_tolmark_qt_bin} DIRECTORY)
set(TOLMARK_QT_PLUGINS ${_tolmark_qt_root}/plugins CACHE PATH "Qt's plugins folder")

# Debian keeps the compiler's DLLs beside its libraries and winpthread's in the target's lib/;
# a MinGW kit on Windows keeps them all beside the compiler.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE _tolmark_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(_tolmark_gcc_dir "${_tolmark_libstdcxx}" DIRECTORY)
get_filename_component(_tolmark_compiler_dir "${CMAKE_CXX_COMPILER}" DIRECTORY)
set(TOLMARK_RUNTIME_DLLS
    ${_tolmark_qt_bin}/Qt6Core.dll
    ${_tolmark_qt_bin}/Qt6Gui.dll
    ${_tolmark_qt_bin}/Qt6Widgets.dll)
foreach(name libstdc++-6 libgcc_s_seh-1 libssp-0 libwinpthread-1)
    string(MAKE_C_IDENTIFIER ${name} _tolmark_id)
    find_file(TOLMARK_DLL_${_tolmark_id} ${name}.dll
        HINTS ${_tolmark_gcc_dir} /usr/${TOLMARK_MINGW_PREFIX}/lib ${_tolmark_compiler_dir}
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    mark_as_advanced(TOLMARK_DLL_${_tolmark_id})
    list(APPEND TOLMARK_RUNTIME_DLLS ${TOLMARK_DLL_${_tolmark_id}})
endforeach()
set(TOLMARK_PLATFORM_PLUGIN ${TOLMARK_QT_PLUGINS}/platforms/qwindows.dll)
set(TOLMARK_STYLE_PLUGIN ${TOLMARK_QT_PLUGINS}/styles/qwindowsvistastyle.dll)
foreach(file ${TOLMARK_RUNTIME_DLLS} ${TOLMARK_PLATFORM_PLUGIN} ${TOLMARK_STYLE_PLUGIN})
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "${file} not found")
    endif()
endforeach()

# The same files beside the build folder's programs, stripped (their debug information and
# symbols are most of libstdc++'s size and much of Qt's); the tests need Qt Test and the
# offscreen plugin as well. The packages take these copies; the shipped ones leave their
# debug information in debug/ as the programs do.
set(_tolmark_copies)
set(_tolmark_test_dlls)
if(TOLMARK_BUILD_TESTS)
    set(_tolmark_test_dlls ${_tolmark_qt_bin}/Qt6Test.dll ${TOLMARK_QT_PLUGINS}/platforms/qoffscreen.dll)
endif()
foreach(file ${TOLMARK_RUNTIME_DLLS} ${TOLMARK_PLATFORM_PLUGIN} ${TOLMARK_STYLE_PLUGIN}
        ${_tolmark_test_dlls})
    get_filename_component(name ${file} NAME)
    set(folder "")
    if(file MATCHES "^${TOLMARK_QT_PLUGINS}/")
        get_filename_component(folder ${file} DIRECTORY)
        get_filename_component(folder ${folder} NAME)
        set(folder "${folder}/")
    endif()
    set(copy ${CMAKE_BINARY_DIR}/${folder}${name})
    set(debug ${TOLMARK_DEBUG_DIR}/${CMAKE_INSTALL_BINDIR}/${folder}${name}.debug)
    list(APPEND _tolmark_copies ${copy})
    if(file IN_LIST TOLMARK_RUNTIME_DLLS OR file STREQUAL TOLMARK_PLATFORM_PLUGIN
       OR file STREQUAL TOLMARK_STYLE_PLUGIN)
        add_custom_command(OUTPUT ${copy} ${debug}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/${folder}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${TOLMARK_DEBUG_DIR}/${CMAKE_INSTALL_BINDIR}/${folder}
            COMMAND ${TOLMARK_OBJCOPY} --only-keep-debug ${file} ${debug}
            COMMAND ${TOLMARK_OBJCOPY} --strip-all --add-gnu-debuglink=${debug} ${file} ${copy}
            DEPENDS ${file} VERBATIM)
        install(FILES ${copy} DESTINATION ${CMAKE_INSTALL_BINDIR}/${folder})
    else()
        add_custom_command(OUTPUT ${copy}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/${folder}
            COMMAND ${TOLMARK_OBJCOPY} --strip-all ${file} ${copy}
            DEPENDS ${file} VERBATIM)
    endif()
endforeach()
add_custom_target(tolmark_runtime_dlls ALL DEPENDS ${_tolmark_copies})
install(FILES ${PROJECT_SOURCE_DIR}/COPYING DESTINATION . RENAME COPYING.txt)

# The installer's and uninstaller's helper (cmake/nsis/setup_helper.cpp).
add_subdirectory(${PROJECT_SOURCE_DIR}/cmake/nsis ${CMAKE_BINARY_DIR}/setup)
set(CPACK_TOLMARK_SETUP_HELPER ${TOLMARK_SETUP_HELPER})
# makensis runs it on the uninstaller it made, to give it its own version block.
find_program(TOLMARK_PYTHON3 python3 REQUIRED)
set(CPACK_TOLMARK_PYTHON ${TOLMARK_PYTHON3})
set(CPACK_TOLMARK_UNINSTALLER_VERSION ${PROJECT_SOURCE_DIR}/cmake/nsis/uninstaller_version.py)
# The programs' version numbers in the installer's and the uninstaller's version blocks.
set(CPACK_TOLMARK_FILE_VERSION
    "${TOLMARK_VERSION_MAJOR}.${TOLMARK_VERSION_MINOR}.0.${TOLMARK_VERSION_REVISION}")
set(CPACK_TOLMARK_FILE_VERSION_TEXT "${TOLMARK_FILE_VERSION_TEXT}")

# The packages.
set(CPACK_PACKAGE_NAME tolmark-calculator)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tolmark Calculator developers")
set(CPACK_PACKAGE_CONTACT "${TOLMARK_CONTACT_ADDRESS}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://tolmark.github.io/calculator/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tolmark Calculator, a calculator for Galleons, Sickles and Knuts")
set(CPACK_PACKAGE_FILE_NAME tolmark-calculator-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tolmark Calculator")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Tolmark Calculator")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/COPYING)
# The Start menu's shortcut: program name (in bin/), then the shortcut's text.
set(CPACK_PACKAGE_EXECUTABLES tolmark-calculator "Tolmark Calculator")
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_SOURCE_GENERATOR "")
# The files are stripped already, and keep their debug links.
set(CPACK_STRIP_FILES OFF)

# The installer is made from the project's own template, cmake/nsis/NSIS.template.in (a
# 64-bit installer for the current user or for all users, with the checks and the Add/Remove
# entry described there); CPack fills in the files.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/nsis)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "Tolmark Calculator")
set(CPACK_NSIS_DISPLAY_NAME "Tolmark Calculator")
set(CPACK_NSIS_MUI_ICON ${_tolmark_rc_dir}/tolmark.ico)
set(CPACK_NSIS_MUI_UNIICON ${_tolmark_rc_dir}/tolmark.ico)
set(CPACK_NSIS_URL_INFO_ABOUT "${CPACK_PACKAGE_HOMEPAGE_URL}")
set(CPACK_NSIS_CONTACT "${CPACK_PACKAGE_CONTACT}")

include(CPack)
