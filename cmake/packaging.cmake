# The Debian package: `cpack -G DEB` in the build directory writes
# tarvola_1.00_amd64.deb. Qt's libraries come from dpkg-shlibdeps; the fonts
# the program substitutes are loaded by name at run time, so they are listed.
set(CPACK_PACKAGE_NAME tarvola)
set(CPACK_PACKAGE_VERSION ${TARVOLA_VERSION_TEXT})
set(CPACK_PACKAGE_VENDOR "Company")
set(CPACK_PACKAGE_CONTACT "Company <${AuthorMail}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Small picture viewer with a Brazilian Portuguese interface")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Walk drives and folders in three lists, narrow the file list to one kind of picture, "
    "and see a BMP, ICO, WMF, GIF or JPEG file stretched in a preview and at full size.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-urw-base35, fonts-dejavu-core")
include(CPack)
