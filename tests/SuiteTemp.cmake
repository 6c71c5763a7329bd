# The test run's temporary folder: made empty before the first test, and after the last one
# checked to be empty again and removed with the runtime folder, whatever the tests did.
#   cmake -DTEMP=<folder> -DRUNTIME=<folder> -DACTION=start|finish -P SuiteTemp.cmake
if(ACTION STREQUAL "start")
  file(REMOVE_RECURSE ${TEMP} ${RUNTIME})
  file(MAKE_DIRECTORY ${TEMP})
  # A runtime folder is the user's own (PulseAudio refuses one that others may enter).
  file(MAKE_DIRECTORY ${RUNTIME})
  file(CHMOD ${RUNTIME} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  return()
endif()

file(GLOB left RELATIVE ${TEMP} LIST_DIRECTORIES true ${TEMP}/* ${TEMP}/.*)
list(SORT left)
file(REMOVE_RECURSE ${TEMP} ${RUNTIME})
if(left)
  list(JOIN left "\n  " listed)
  message(FATAL_ERROR "the tests left these in their temporary folder:\n  ${listed}")
endif()
