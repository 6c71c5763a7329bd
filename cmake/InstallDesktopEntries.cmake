# Runs when installing: writes the desktop entries with the installed programs' full paths
# (the prefix of `cmake --install --prefix`, or the package's) and installs them.
# Set by the install rules: PICTORIA_PACKAGING, PICTORIA_DESKTOP_IDS, PICTORIA_BINDIR and
# PICTORIA_MIME_TYPES (the picture types the loader takes, made from its format table).

# An Exec key's program: quoted where the desktop entry rules ask for it, with \ " ` $ escaped
# inside the quotes, then every backslash doubled again because the key is a string value, and
# % doubled as it would start a field code.
function(desktop_exec path out)
  if(path MATCHES "\n")
    message(FATAL_ERROR "A desktop entry cannot start a program whose path has a line break: ${path}")
  endif()
  if(path MATCHES "^[A-Za-z0-9/._+,:@=-]+$")
    set(${out} "${path}" PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" quoted "${path}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(${out} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

foreach(id ${PICTORIA_DESKTOP_IDS})
  file(READ ${PICTORIA_PACKAGING}/${id}.desktop.in entry)
  string(REGEX MATCH "@BIN@/[^ \n]+" program "${entry}")
  string(REPLACE "@BIN@/" "" program "${program}")
  desktop_exec("${CMAKE_INSTALL_PREFIX}/${PICTORIA_BINDIR}/${program}" exec)
  string(REPLACE "@BIN@/${program}" "${exec}" entry "${entry}")
  string(REPLACE "@MIME_TYPES@" "${PICTORIA_MIME_TYPES}" entry "${entry}")
  # Written in place rather than staged in the build folder, which the installing user may not
  # be able to write to; recorded in the install manifest like every installed file.
  set(installed "${CMAKE_INSTALL_PREFIX}/share/applications/${id}.desktop")
  message(STATUS "Installing: $ENV{DESTDIR}${installed}")
  file(WRITE "$ENV{DESTDIR}${installed}" "${entry}")
  file(CHMOD "$ENV{DESTDIR}${installed}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${installed}")
endforeach()
