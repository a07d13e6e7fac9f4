# Read by cpack before each generator: the packages are dated by SOURCE_DATE_EPOCH, or when that
# is unset by the time of the commit they are built from, never by the clock of the build.
# CPack's own Debian archives take their dates from SOURCE_DATE_EPOCH; the other packages take
# theirs in packaging/cpack/settle_staged_files.cmake and after_packages.cmake.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C ${CPACK_PURRHOLM_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
  else()
    string(TIMESTAMP now %s UTC)
    message(WARNING "${CPACK_PURRHOLM_SOURCE_DIR} has no commit to date the packages by, "
                    "and SOURCE_DATE_EPOCH is unset: they are dated now, and differ from build to build")
    set(ENV{SOURCE_DATE_EPOCH} ${now})
  endif()
endif()
