# The picture formats' names as prose, "BMP, JPEG, ... or AVIF", in PICTORIA_PICTURE_FORMATS:
# read from the format table itself (the first field of each row), so that every document that
# names the formats follows the table. Editing the table configures the build again.
set(format_table ${CMAKE_SOURCE_DIR}/picture/PictureFormat.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${format_table})
file(READ ${format_table} table)
# A row starts with the format's name and its dialog title: {"BMP", "Load Bitmap Image:", ...
string(REGEX MATCHALL "{\"[A-Za-z0-9]+\",[ \t\r\n]*\"Load " rows "${table}")
set(names)
foreach(row ${rows})
  string(REGEX REPLACE "^{\"([A-Za-z0-9]+)\".*$" "\\1" name "${row}")
  list(APPEND names ${name})
endforeach()
list(LENGTH names count)
if(count LESS 2)
  message(FATAL_ERROR "no rows of the picture format table found in ${format_table}")
endif()
list(POP_BACK names last)
list(JOIN names ", " PICTORIA_PICTURE_FORMATS)
string(APPEND PICTORIA_PICTURE_FORMATS " or ${last}")
