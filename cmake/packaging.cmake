# The Debian package, made by cpack from a build folder that is already built
# (scripts/make-deb.sh): what `cmake --install` puts under /usr, binaries stripped.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zelvan developers")
set(CPACK_PACKAGE_CONTACT "Zelvan developers <zelvan@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "settings editor for a small humanoid hobby robot")
set(CPACK_PACKAGE_DESCRIPTION [[
Zelvan reads the settings files of a hobby robot with twenty servos from its
SD card, from a folder or over HTTP from a Wi-Fi SD card in the robot, shows
their values in dialog windows (in Japanese), lets you change them within
limits, and writes them back byte for byte. It keeps a backup of every robot
file it overwrites.

The package holds the desktop editor (zelvan) and the same editor driven by a
script without a display (zelvan-drive).]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://zelvan.example.org/)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the binaries link, with their versions, from dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(ZELVAN_WITH_QT)
  # What the binaries do not name: Qt loads its platform plugin at run time, and the dialogs
  # are in Japanese, which needs a Japanese font. The toolkit's own buttons and file dialog
  # speak Japanese only with Qt's translations.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic | fonts-japanese-gothic")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
endif()

include(CPack)
