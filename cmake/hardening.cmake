# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# The compiler and linker flags of a hardened Debian build, as the INTERFACE target
# tolmark_hardening: the libraries link it PUBLIC, so that the program, the tests, the
# benchmarks, the fuzzer and the Windows layer get it with them. They are read from dpkg-buildflags where it is installed, so that the program gets
# what Debian's own packages get; elsewhere (and when cross-compiling) Debian 12's list is used.
#
# - `-g` is kept in every build type (Release builds ship their debug information apart);
#   `-O2` only where no build type gives an optimisation of its own.
# - `_FORTIFY_SOURCE` needs optimisation, and it hides the string functions from the
#   sanitizers' checks, so Debug builds and sanitizer builds (TOLMARK_SANITIZE, or
#   TOLMARK_NO_FORTIFY for a build of its own such as the fuzzer) leave it out. The MinGW build
#   leaves it out too: it is a glibc feature, and Debian's flags are meant for glibc.
# - PIE and `-z relro -z now` are ELF matters and are left out of the MinGW build, which gets
#   the PE header's ASLR (high entropy) and DEP flags instead.
# - dpkg-buildflags maps the folder it runs in out of the binary; that folder means nothing
#   here, so the source and build folders are mapped instead (see the end).
# - Stack-clash protection and, on x86, branch protection are added where dpkg-buildflags
#   leaves them out (Debian 12's does).
# A build that is given these flags already, as a Debian package build is by debian/rules,
# turns TOLMARK_BUILD_FLAGS off: only the folder mapping is left.
include_guard(DIRECTORY)
include(CheckCXXCompilerFlag)

add_library(tolmark_hardening INTERFACE)
# The hardened flags are those of native ELF and PE programs; the page's module runs in the
# browser's sandbox.
if(EMSCRIPTEN)
    return()
endif()

option(TOLMARK_BUILD_FLAGS "Add Debian's hardened compiler and linker flags" ON)

# The source tree's root is this file's parent folder, also for the projects of their own
# under tests/ that build sources from the root.
get_filename_component(TOLMARK_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

set(_tolmark_elf OFF)
if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF" OR (UNIX AND NOT APPLE AND NOT CYGWIN))
    set(_tolmark_elf ON)
endif()

if(TOLMARK_BUILD_FLAGS)
    # Debian 12's flags for hardening=+all on amd64.
    set(_tolmark_optimise -g -O2)
    set(_tolmark_cxxflags -fstack-protector-strong -Wformat -Werror=format-security)
    set(_tolmark_cppflags -Wdate-time)
    set(_tolmark_fortify_flags -D_FORTIFY_SOURCE=2)
    set(_tolmark_ldflags -Wl,-z,relro -Wl,-z,now)

    find_program(TOLMARK_DPKG_BUILDFLAGS dpkg-buildflags)
    mark_as_advanced(TOLMARK_DPKG_BUILDFLAGS)
    if(TOLMARK_DPKG_BUILDFLAGS AND NOT CMAKE_CROSSCOMPILING)
        set(_tolmark_optimise)
        set(_tolmark_cxxflags)
        set(_tolmark_cppflags)
        set(_tolmark_fortify_flags)
        set(_tolmark_ldflags)
        foreach(kind CXXFLAGS CPPFLAGS LDFLAGS)
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E env
                        "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
                        ${TOLMARK_DPKG_BUILDFLAGS} --get ${kind}
                OUTPUT_VARIABLE _tolmark_flags
                OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
            separate_arguments(_tolmark_flags UNIX_COMMAND "${_tolmark_flags}")
            foreach(flag IN LISTS _tolmark_flags)
                if(flag MATCHES "^-f(file|debug|macro)-prefix-map=")
                    # mapped below
                elseif(flag MATCHES "^-(g|O)")
                    list(APPEND _tolmark_optimise ${flag})
                elseif(kind STREQUAL "LDFLAGS")
                    list(APPEND _tolmark_ldflags ${flag})
                elseif(flag MATCHES "^-(D|U)_FORTIFY_SOURCE")
                    list(APPEND _tolmark_fortify_flags ${flag})
                elseif(kind STREQUAL "CPPFLAGS")
                    list(APPEND _tolmark_cppflags ${flag})
                else()
                    list(APPEND _tolmark_cxxflags ${flag})
                endif()
            endforeach()
        endforeach()
    endif()

    # Branch protection on x86 and stack-clash protection: Debian 12's dpkg-buildflags gives
    # neither yet; later ones do. Windows probes its stack pages itself.
    if(NOT "-fcf-protection" IN_LIST _tolmark_cxxflags)
        check_cxx_compiler_flag(-fcf-protection TOLMARK_HAVE_CF_PROTECTION)
        if(TOLMARK_HAVE_CF_PROTECTION)
            list(APPEND _tolmark_cxxflags -fcf-protection)
        endif()
    endif()
    if(_tolmark_elf AND NOT "-fstack-clash-protection" IN_LIST _tolmark_cxxflags)
        check_cxx_compiler_flag(-fstack-clash-protection TOLMARK_HAVE_STACK_CLASH_PROTECTION)
        if(TOLMARK_HAVE_STACK_CLASH_PROTECTION)
            list(APPEND _tolmark_cxxflags -fstack-clash-protection)
        endif()
    endif()

    option(TOLMARK_NO_FORTIFY "Leave _FORTIFY_SOURCE out of the build" OFF)
    set(_tolmark_fortify ON)
    if(TOLMARK_NO_FORTIFY OR TOLMARK_SANITIZE OR NOT _tolmark_elf)
        set(_tolmark_fortify OFF)
    endif()

    set(_tolmark_debug_info ${_tolmark_optimise})
    list(FILTER _tolmark_debug_info INCLUDE REGEX "^-g")
    list(FILTER _tolmark_optimise EXCLUDE REGEX "^-g")
    target_compile_options(tolmark_hardening INTERFACE
        "$<$<COMPILE_LANGUAGE:CXX>:${_tolmark_debug_info}>")
    if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES AND NOT CMAKE_CXX_FLAGS MATCHES "(^| )-O")
        target_compile_options(tolmark_hardening INTERFACE
            "$<$<COMPILE_LANGUAGE:CXX>:${_tolmark_optimise}>")
    endif()
    target_compile_options(tolmark_hardening INTERFACE
        "$<$<COMPILE_LANGUAGE:CXX>:${_tolmark_cppflags};${_tolmark_cxxflags}>")
    if(_tolmark_fortify AND _tolmark_fortify_flags)
        # Only where the build type optimises: glibc warns, and -Werror fails, without -O.
        target_compile_options(tolmark_hardening INTERFACE
            "$<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<CONFIG:Debug>>>:${_tolmark_fortify_flags}>")
    endif()

    if(_tolmark_elf)
        target_link_options(tolmark_hardening INTERFACE ${_tolmark_ldflags})
        include(CheckPIESupported)
        check_pie_supported(LANGUAGES CXX)
        set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    else()
        # MinGW's compiler driver links the stack protector's library (libssp) only when it is
        # given the flag at the link too; glibc has the protector built in.
        set(_tolmark_ssp ${_tolmark_cxxflags})
        list(FILTER _tolmark_ssp INCLUDE REGEX "^-fstack-protector")
        target_link_options(tolmark_hardening INTERFACE ${_tolmark_ssp})
        # ASLR with high entropy and DEP in the PE header; binutils sets them by default since
        # 2.36, and saying so keeps them whatever the linker's defaults.
        target_link_options(tolmark_hardening INTERFACE
            LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat)
    endif()
endif()

# No build folder or source folder in the binary, its debug information or its assertion
# texts: the source root is recorded as "." and so is the build folder. The build folder's
# mapping comes last, so that it wins for a build folder inside the source tree.
target_compile_options(tolmark_hardening INTERFACE
    "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${TOLMARK_SOURCE_ROOT}=.>")
if(NOT CMAKE_BINARY_DIR STREQUAL TOLMARK_SOURCE_ROOT)
    target_compile_options(tolmark_hardening INTERFACE
        "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=.>")
endif()
