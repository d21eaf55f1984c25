# Run by cpack after it has made the packages (CPACK_POST_BUILD_SCRIPTS): puts the
# debug-symbols package in the shape of Debian's own. CPack 3.25 writes the build folder into
# its md5sums (so it lists files that do not exist and differs from one folder to the next),
# gives it no copyright or changelog, and marks its files executable. The package is unpacked,
# mended and packed again with dpkg-deb, which takes its times from SOURCE_DATE_EPOCH.
find_program(TOLMARK_DPKG_DEB dpkg-deb REQUIRED)

foreach(package_file IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package_file MATCHES "\\.ddeb$")
        continue()
    endif()
    set(root "${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-mended")
    file(REMOVE_RECURSE "${root}")
    execute_process(COMMAND ${TOLMARK_DPKG_DEB} --raw-extract "${package_file}" "${root}"
        COMMAND_ERROR_IS_FATAL ANY)

    # Debian's debug packages have no Package-Type field; that is the .ddeb of other systems.
    file(READ "${root}/DEBIAN/control" control)
    string(REGEX REPLACE "(^|\n)Package-Type: [^\n]*" "" control "${control}")
    file(WRITE "${root}/DEBIAN/control" "${control}")
    string(REGEX MATCH "(^|\n)Package: ([^\n]*)" _ "${control}")
    set(name "${CMAKE_MATCH_2}")
    string(REGEX MATCH "(^|\n)Depends: ([^ \n]*)" _ "${control}")
    set(program_package "${CMAKE_MATCH_2}")

    # The copyright and changelog are the program package's, which this one depends on in
    # the same version: the documentation folder links to that package's.
    file(MAKE_DIRECTORY "${root}/usr/share/doc")
    file(CREATE_LINK "${program_package}" "${root}/usr/share/doc/${name}" SYMBOLIC)

    file(GLOB_RECURSE files LIST_DIRECTORIES true RELATIVE "${root}" "${root}/usr/*")
    list(APPEND files usr)
    list(SORT files)
    set(md5sums "")
    foreach(file IN LISTS files)
        if(IS_SYMLINK "${root}/${file}")
            continue()
        elseif(IS_DIRECTORY "${root}/${file}")
            file(CHMOD "${root}/${file}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
            continue()
        endif()
        file(CHMOD "${root}/${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        file(MD5 "${root}/${file}" sum)
        string(APPEND md5sums "${sum}  ${file}\n")
    endforeach()
    file(WRITE "${root}/DEBIAN/md5sums" "${md5sums}")
    file(CHMOD "${root}/DEBIAN/md5sums" "${root}/DEBIAN/control"
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

    file(REMOVE "${package_file}")
    execute_process(
        COMMAND ${TOLMARK_DPKG_DEB} --root-owner-group -Zgzip --build "${root}" "${package_file}"
        OUTPUT_QUIET
        COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${root}")
endforeach()
