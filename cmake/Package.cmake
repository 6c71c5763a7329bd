# The Debian package: `cpack -G DEB` in the build folder makes pictoria_<version>_<arch>.deb from
# the install rules, with the shared-library dependencies dpkg-shlibdeps finds.

set(CPACK_PACKAGE_NAME pictoria)
set(CPACK_PACKAGE_VENDOR Torva)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Torva Pictoria Team <pictoria@torva.games>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wizard that turns a picture into a painting for the Nimos game")
set(CPACK_PACKAGE_DESCRIPTION
  "Pictoria is a six-step wizard that makes a new framed wall painting for the
Nimos game from a picture of your own: choose a painting style, load a picture
(${PICTORIA_PICTURE_FORMATS}), crop and resize it, choose the
frame's colour and texture in a live 3D preview, enter the catalog title,
price and description, and save an object file that the game picks up.
.
PictoriaPatcher installs a newer Pictoria over the installed one, and
pictoria-cli inspects and edits the game's object files.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${PICTORIA_PACKAGE_PREFIX})
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries linked in (libpng, libtiff and libwebp for the picture loader among them) become
# dependencies through dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: Qt's X11 and offscreen platforms, Qt's
# WebP and TIFF readers, and the HEIC and AVIF reader (Debian's libheif1 carries its HEVC and AV1
# decoders itself, through libde265 and dav1d).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, libheif1")
# Wayland sessions; the patcher draws its dialogs in Comic Neue from the system (Pictoria carries it).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-comic-neue")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# No maintainer scripts: the package only lays files down. (A postrm script would also keep a
# removed package in dpkg's records until purged.) CPack would add ldconfig scripts for a shared
# library in /usr/lib or one folder below it, so the private codec library lies two below.

include(CPack)
