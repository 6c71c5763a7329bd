# Installing: `cmake --install <build> --prefix P` puts the programs in P/bin, the codec library
# in P/lib/pictoria/codec and everything else the build lays into the program folder in
# P/share/pictoria, with desktop entries, icons, AppStream metadata, manual pages and the
# copyright and change log. An installed Pictoria runs in a per-user program folder that links
# to these (platform/system/UserProgramFolder).

set(PICTORIA_APP_ID com.torva.Pictoria)
set(PICTORIA_PATCHER_APP_ID com.torva.PictoriaPatcher)
set(PICTORIA_INSTALL_BINDIR bin)
set(PICTORIA_INSTALL_LIBRARYDIR lib/pictoria/codec)
set(PICTORIA_INSTALL_DATADIR share/pictoria)
set(PICTORIA_INSTALL_DOCDIR share/doc/pictoria)
# Where the Debian package installs, the prefix a Pictoria with no record of itself is looked for
# first by the patcher.
set(PICTORIA_PACKAGE_PREFIX /usr)
set(PICTORIA_ICON_SIZES 16 32 48 128 256)
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
# The sanitizer tree runs the tests and is never installed: it makes no icons or manual pages.
if(PICTORIA_SANITIZE)
  set(build_with_all)
else()
  set(build_with_all ALL)
endif()

# The installed program finds its data from where it stands.
target_compile_definitions(platform PRIVATE
  PICTORIA_INSTALL_BINDIR="${PICTORIA_INSTALL_BINDIR}"
  PICTORIA_INSTALL_LIBRARYDIR="${PICTORIA_INSTALL_LIBRARYDIR}"
  PICTORIA_INSTALL_DATADIR="${PICTORIA_INSTALL_DATADIR}")

# The patcher looks for an installation that has no record of itself where these put it.
target_compile_definitions(patcher PUBLIC
  PICTORIA_INSTALL_BINDIR="${PICTORIA_INSTALL_BINDIR}"
  PICTORIA_INSTALL_DATADIR="${PICTORIA_INSTALL_DATADIR}"
  PRIVATE
  PICTORIA_PACKAGE_PREFIX="${PICTORIA_PACKAGE_PREFIX}"
  PICTORIA_DEFAULT_PREFIX="${CMAKE_INSTALL_PREFIX}")

set(pictoria_programs Pictoria PictoriaPatcher pictoria-cli)
install(TARGETS ${pictoria_programs} RUNTIME DESTINATION ${PICTORIA_INSTALL_BINDIR})
# Loaded at run time and never executed: no execute bits, as for any shared library.
install(TARGETS pixlode LIBRARY DESTINATION ${PICTORIA_INSTALL_LIBRARYDIR}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Everything else in the program folder is data, whatever the generators put there, read when
# installing. Left out: the programs and libraries above, and what a run of the build's
# program folder leaves behind (the run log, the temporary picture, hidden files).
set(program_folder_exclusions)
foreach(program ${pictoria_programs})
  list(APPEND program_folder_exclusions PATTERN ${program} EXCLUDE)
endforeach()
install(DIRECTORY ${PICTORIA_PROGRAM_DIR}/ DESTINATION ${PICTORIA_INSTALL_DATADIR}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
  ${program_folder_exclusions}
  PATTERN "*.so" EXCLUDE
  PATTERN "*.so.*" EXCLUDE
  PATTERN "PICT_Log.txt" EXCLUDE
  PATTERN "PCStemp.bmp" EXCLUDE
  PATTERN ".*" EXCLUDE)

# Icons in the sizes of the hicolor theme, drawn at build time.
set(icon_theme ${CMAKE_BINARY_DIR}/icons/hicolor)
set(icon_files)
foreach(size ${PICTORIA_ICON_SIZES})
  list(APPEND icon_files ${icon_theme}/${size}x${size}/apps/${PICTORIA_APP_ID}.png)
endforeach()
string(REPLACE ";" "," icon_size_list "${PICTORIA_ICON_SIZES}")
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:artgen> --icons ${icon_theme} --icon-name ${PICTORIA_APP_ID} --icon-sizes ${icon_size_list}
  DEPENDS artgen
  COMMENT "Drawing the desktop icons"
  VERBATIM)
add_custom_target(desktop_icons ${build_with_all} DEPENDS ${icon_files})
install(DIRECTORY ${icon_theme} DESTINATION share/icons)

# Manual pages, compressed as Debian expects; pictoria-cli's is made from its own --help.
set(man ${CMAKE_BINARY_DIR}/man)
set(man_pages ${man}/Pictoria.1.gz ${man}/PictoriaPatcher.1.gz ${man}/pictoria-cli.1.gz)
add_custom_command(
  OUTPUT ${man_pages} ${man}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:pictoria-cli> -DPACKAGING=${packaging} -DOUT=${man}
                           -DVERSION=${PROJECT_VERSION} "-DPICTORIA_PICTURE_FORMATS=${PICTORIA_PICTURE_FORMATS}" -P ${CMAKE_SOURCE_DIR}/cmake/Documents.cmake
  DEPENDS pictoria-cli ${CMAKE_SOURCE_DIR}/cmake/Documents.cmake ${packaging}/Pictoria.1
          ${packaging}/PictoriaPatcher.1 ${packaging}/changelog
  COMMENT "Writing the manual pages and the change log"
  VERBATIM)
add_custom_target(manual_pages ${build_with_all} DEPENDS ${man_pages} ${man}/changelog.gz)
install(FILES ${man_pages} DESTINATION share/man/man1)
# Pictoria carries the Comic Neue font, whose licence travels with it: its paragraph of the font
# package's copyright file is added to ours.
file(READ ${packaging}/copyright copyright)
set(font_copyright /usr/share/doc/fonts-comic-neue/copyright)
if(EXISTS ${font_copyright})
  file(READ ${font_copyright} font_text)
  string(REGEX MATCH "\nFiles: \\*\n([^\n]+\n)+" font_paragraph "${font_text}")
  string(REGEX REPLACE "^\nFiles: \\*\n" "" font_paragraph "${font_paragraph}")
endif()
if(NOT font_paragraph)
  message(FATAL_ERROR "The licence of the Comic Neue font is not in ${font_copyright}")
endif()
string(APPEND copyright "\nFiles: usr/bin/Pictoria\n"
  "Comment: The Comic Neue font, unchanged, carried for Pictoria's interface.\n${font_paragraph}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/copyright CONTENT "${copyright}" @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/copyright ${man}/changelog.gz DESTINATION ${PICTORIA_INSTALL_DOCDIR})

# AppStream metadata; the release is the project's version.
configure_file(${packaging}/${PICTORIA_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${PICTORIA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${PICTORIA_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# Desktop entries start the programs by their full installed path, so a menu finds them even
# where P/bin is not on the search path; the prefix is known only when installing.
install(CODE "
  set(PICTORIA_PACKAGING \"${packaging}\")
  set(PICTORIA_DESKTOP_IDS \"${PICTORIA_APP_ID};${PICTORIA_PATCHER_APP_ID}\")
  set(PICTORIA_BINDIR \"${PICTORIA_INSTALL_BINDIR}\")
  set(PICTORIA_MIME_TYPES \"${PICTORIA_PICTURE_MIME_TYPES}\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntries.cmake)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -P ${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Removing the installed Pictoria"
  VERBATIM)
