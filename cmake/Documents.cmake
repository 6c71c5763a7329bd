# Build step: writes the compressed manual pages and change log into OUT.
# pictoria-cli's page is made from the program's own help, so every command in its table and
# option appears in it; the others are written by hand.
#   cmake -DCLI=<pictoria-cli> -DPACKAGING=<dir> -DOUT=<dir> -DVERSION=<x.y>
#         -DPICTORIA_PICTURE_FORMATS=<the formats as prose> -P Documents.cmake

file(MAKE_DIRECTORY ${OUT})

# Text shown as it stands in a manual page: no-fill, with roff's escape character, hyphens and
# control characters at line starts made literal.
function(roff_literal text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} ".nf\n${text}\n.fi\n" PARENT_SCOPE)
endfunction()

function(run_cli out)
  execute_process(COMMAND ${CLI} ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE result
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pictoria-cli ${ARGN} failed: ${result}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

run_cli(overview --help)
# The command list: the first word of each "  NAME ..." line after "commands:".
string(REGEX REPLACE "^.*\ncommands:\n" "" listing "${overview}")
# Only at line starts: after a match CMake's "^" would match inside the line too.
string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*" names "\n${listing}")
set(commands)
foreach(name ${names})
  string(STRIP "${name}" name)
  list(APPEND commands ${name})
endforeach()
list(REMOVE_DUPLICATES commands)
if(NOT commands)
  message(FATAL_ERROR "pictoria-cli --help lists no commands")
endif()

string(REGEX REPLACE "\ncommands:\n.*$" "" synopsis "${overview}")
roff_literal("${synopsis}" synopsis)
set(page ".TH PICTORIA\\-CLI 1 \"\" \"Pictoria ${VERSION}\" \"User Commands\"
.SH NAME
pictoria\\-cli \\- inspect and edit Nimos object files, render Pictoria's painting model
.SH SYNOPSIS
${synopsis}.SH COMMANDS
")
foreach(command ${commands})
  run_cli(text ${command} --help)
  string(REGEX REPLACE "^usage:\n" "" text "${text}")
  roff_literal("${text}" text)
  string(APPEND page ".SS ${command}\n${text}")
endforeach()
string(APPEND page ".SH EXIT STATUS
0 when the command worked, 1 when it failed, 2 when the command line was wrong.
.SH SEE ALSO
.BR Pictoria (1),
.BR PictoriaPatcher (1)
")
file(WRITE ${OUT}/pictoria-cli.1 "${page}")

configure_file(${PACKAGING}/Pictoria.1 ${OUT}/Pictoria.1 @ONLY)
configure_file(${PACKAGING}/PictoriaPatcher.1 ${OUT}/PictoriaPatcher.1 @ONLY)
configure_file(${PACKAGING}/changelog ${OUT}/changelog COPYONLY)

# -n: no name or time stamp inside, so the same sources give the same bytes.
foreach(file Pictoria.1 PictoriaPatcher.1 pictoria-cli.1 changelog)
  execute_process(COMMAND gzip -9nf ${OUT}/${file} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()
