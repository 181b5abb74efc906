# A Debian package of the installed program: in the build folder, `cpack -G DEB` makes
# folivane_<version>_<architecture>.deb, which apt installs with the libraries the
# executable needs (found by dpkg-shlibdeps) and Inkscape recommended, since only EMF
# drawings need it. The package holds what `cmake --install` puts under /usr, and the
# copyright, changelog and manual page Debian asks of every package.
set(FOLIVANE_MAINTAINER "The Folivane project <maintainers@folivane.org>")

# The copyright in Debian's machine-readable form, around the licence text itself.
file(READ ${PROJECT_SOURCE_DIR}/resources/License.txt licence)
string(STRIP "${licence}" licence)
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")
set(copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Folivane
Upstream-Contact: ${FOLIVANE_MAINTAINER}

Files: *
Copyright: 2026 The Folivane project
License: Expat
 ${licence}
")
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/debian/copyright CONTENT "${copyright}")

# The changelog and the AppStream metainfo are histories, one entry a release, each in its
# own words: a new version needs a new entry written, so tst_version checks that their
# newest one is this version rather than stamping it over the last release's entry.
#
# Compressed as Debian's tools do: best compression, no name or time stamp inside.
find_program(FOLIVANE_GZIP gzip REQUIRED)
set(changelog ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${FOLIVANE_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/resources/debian/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/debian/changelog
  COMMENT "Compressing the package's changelog"
  VERBATIM)
# The manual page names the version project() gives, the one place it is written.
configure_file(${PROJECT_SOURCE_DIR}/resources/folivane.1.in ${PROJECT_BINARY_DIR}/debian/folivane.1 @ONLY)
set(manual ${PROJECT_BINARY_DIR}/debian/folivane.1.gz)
add_custom_command(OUTPUT ${manual}
  COMMAND ${FOLIVANE_GZIP} -9 -n -c ${PROJECT_BINARY_DIR}/debian/folivane.1 > ${manual}
  DEPENDS ${PROJECT_BINARY_DIR}/debian/folivane.1
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(folivane_package_documents ALL DEPENDS ${changelog} ${manual})

install(FILES ${PROJECT_BINARY_DIR}/debian/copyright ${changelog}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/folivane)
install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME folivane)
set(CPACK_PACKAGE_VENDOR "The Folivane project")
set(CPACK_PACKAGE_CONTACT "${FOLIVANE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn pictures into one multi-page PDF document")
# The synopsis is the summary above; CPack indents these lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Folivane collects pictures into an ordered list of pages and saves them as
one PDF document. Picture files dragged from the file manager onto its window
become numbered tiles with thumbnails; they can be moved, turned and taken
out, and the whole list is saved, in tile order, as the pages of one PDF.

It reads JPEG, GIF, BMP, PNG, TIFF, TGA, PCX, PBM, PGM, PPM and DIB pictures,
and HEIC, HEIF, WebP and AVIF pictures from phones and the web, through
ImageMagick; EMF drawings are drawn by Inkscape first. Photos and screenshots
go into the document as they are, without being encoded again.")
# Packaged apart from the program's own sources, so the version carries a Debian revision.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FOLIVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://folivane.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program lets the imaging library write PDFs, which Debian's stock policy forbids,
# through the library's own call for a policy of the program's; Debian 12's library
# honours it only from its security update 16 on (update 11, the release's own, refuses
# every save). dpkg-shlibdeps asks for any 6.9.10 or later, so the version comes here.
# The windows are laid out for Arial's metrics, which Liberation Sans keeps; in a wider
# font, such as the DejaVu Sans a fresh system falls back to, labels overlap and are cut.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libmagickcore-6.q16-6 (>= 8:6.9.11.60+dfsg-1.6+deb12u16), fonts-liberation2")
# Qt's own translations give its dialogs' buttons (OK, Cancel, Yes, No) the words of the
# program's translation; the program's own texts travel inside it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "inkscape, qt6-translations-l10n")
# Files as root's, not as the builder's, and directories as Debian's policy has them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
