# Installing the two programs with their manual pages, their copyright file and changelog, and
# the Debian package made from that.
#
#   cmake --install build --prefix /usr/local     programs in bin/, pages in share/man/man1/,
#                                                  copyright and changelog.gz in
#                                                  share/doc/tri2brush-tools/
#   cpack -G DEB  (inside build/)                  build/tri2brush-tools_<version>_<arch>.deb
#
# The packager names the package's maintainer when configuring:
#   cmake -S . -B build -DPACKAGE_CONTACT="Name <address>"     (./run package passes it on)

include(GNUInstallDirs)

# Folders are made 0755 whatever the umask of the one who installs or packages: a package built
# under umask 0002 is the same as one built under 0022.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

install(TARGETS tri2brush brush2tri RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cpack, cmake --install --strip) also drops the compilers' .comment notes,
# as Debian's own packaging does: nothing reads them, and they hold the build machine's
# compiler versions.
find_program(OBJCOPY_PROGRAM objcopy)
if(OBJCOPY_PROGRAM)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            foreach(program tri2brush brush2tri)
                execute_process(COMMAND \"${OBJCOPY_PROGRAM}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                    RESULT_VARIABLE failed)
                if(failed)
                    message(FATAL_ERROR \"objcopy could not strip \${program}\")
                endif()
            endforeach()
        endif()")
endif()

# Manual pages are installed compressed with gzip -9n, as Debian ships them: -n leaves the name
# and time out of the header, so the same page always gives the same bytes.
set(manual_pages tri2brush.1 brush2tri.1)
find_program(GZIP_PROGRAM gzip)
foreach(page ${manual_pages})
    set(source ${PROJECT_SOURCE_DIR}/man/${page})
    if(GZIP_PROGRAM)
        set(packed ${CMAKE_BINARY_DIR}/man/${page}.gz)
        add_custom_command(OUTPUT ${packed}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
            COMMAND ${GZIP_PROGRAM} -9n -c ${source} > ${packed}
            DEPENDS ${source}
            COMMENT "Compressing manual page ${page}"
            VERBATIM)
        list(APPEND packed_pages ${packed})
        install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    else()
        install(FILES ${source} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
endforeach()
if(packed_pages)
    add_custom_target(manual_pages ALL DEPENDS ${packed_pages})
endif()

# PACKAGE_CONTACT, the package's maintainer, is set in the top CMakeLists.txt: --help names it.

# The copyright file (Debian's machine-readable format) and the changelog are made at build time
# from LICENSE and CHANGELOG.md, so each text has one source. The changelog is compressed with
# gzip -9n like the manual pages, which keeps its bytes the same from build to build.
set(doc_folder ${CMAKE_INSTALL_DATAROOTDIR}/doc/tri2brush-tools)
set(doc_script ${PROJECT_SOURCE_DIR}/cmake/debian_docs.sh)
set(copyright_file ${CMAKE_BINARY_DIR}/doc/copyright)
set(changelog_file ${CMAKE_BINARY_DIR}/doc/changelog)
add_custom_command(OUTPUT ${copyright_file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND ${doc_script} copyright ${PROJECT_SOURCE_DIR}/cmake/copyright.in
            ${PROJECT_SOURCE_DIR}/LICENSE > ${copyright_file}
    DEPENDS ${doc_script} ${PROJECT_SOURCE_DIR}/cmake/copyright.in ${PROJECT_SOURCE_DIR}/LICENSE
    COMMENT "Making the copyright file"
    VERBATIM)
# The contact is on the command line, so changing it makes the changelog again.
add_custom_command(OUTPUT ${changelog_file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND ${doc_script} changelog ${PROJECT_SOURCE_DIR}/CHANGELOG.md tri2brush-tools
            ${PACKAGE_CONTACT} > ${changelog_file}
    DEPENDS ${doc_script} ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    COMMENT "Making the changelog"
    VERBATIM)
set(doc_files ${copyright_file})
if(GZIP_PROGRAM)
    add_custom_command(OUTPUT ${changelog_file}.gz
        COMMAND ${GZIP_PROGRAM} -9n -c ${changelog_file} > ${changelog_file}.gz
        DEPENDS ${changelog_file}
        COMMENT "Compressing the changelog"
        VERBATIM)
    list(APPEND doc_files ${changelog_file}.gz)
else()
    list(APPEND doc_files ${changelog_file})
endif()
add_custom_target(package_docs ALL DEPENDS ${doc_files})
install(FILES ${doc_files} DESTINATION ${doc_folder})

# The Debian package. Its files live under /usr, where packaged programs belong.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tri2brush-tools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "convert between RAW triangle lists and brush-based MAP levels")
# The long description, one line of the control file per line here.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Two small console programs for 3D level designers and for scripts."
    "tri2brush reads a RAW triangle-list file and writes a MAP level file with"
    "one world entity, a brush for every named group and a plane for every"
    "triangle; it can round the coordinates to whole or even numbers."
    "brush2tri reads a MAP file and writes a RAW file with a named group for"
    "every brush and a triangle for every plane."
    "Both ask for the input file name and convert at once; the answers can also"
    "be given as arguments or come from a pipe.")
set(CPACK_PACKAGE_CONTACT ${PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps works out the Depends line from the libraries the programs load.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
