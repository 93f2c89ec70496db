# The Debian package (scripts/package.sh): what `cmake --install` puts under /usr, its manual
# pages gzipped (CompressManPages.cmake), with the libraries the binaries link to found by
# dpkg-shlibdeps, and what they need but do not link to named by hand: the IPA Gothic fonts
# the views fall back to, Qt's platform plugins (the window cannot open without one) and
# Qt's translations (the dialogs' own texts).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veldrin)
set(CPACK_PACKAGE_VENDOR "The Veldrin Authors")
set(CPACK_PACKAGE_CONTACT "The Veldrin Authors <veldrin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make 3D text from a Japanese text and a height map")
set(CPACK_PACKAGE_DESCRIPTION
    "Veldrin makes 3D text: a text autostereogram built from the characters of a Japanese\n\
text. It reads a Shift-JIS text and a grey height map from a BMP file and writes one\n\
line of text per image row, one two-byte character per pixel, which shows the image in\n\
depth when viewed as a stereogram.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/veldrin/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CompressManPages.cmake)
include(CPack)
