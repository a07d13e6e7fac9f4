# Run by cpack once the files are staged, before it packs them: every folder and file gets
# the packages' date, and every folder the same mode, whatever the umask and the clock of the
# build (the installer keeps each file's date, and so does the zip).
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
set(folders ${CPACK_TEMPORARY_DIRECTORY})
foreach(path ${staged})
  if(IS_DIRECTORY ${path} AND NOT IS_SYMLINK ${path})
    list(APPEND folders ${path})
  endif()
endforeach()
file(CHMOD ${folders} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The uninstaller's lists, which CPack makes in the file system's order: in the order of the
# names instead (files and folders alike, as CPack lists them), the folders deepest first.
if(CPACK_GENERATOR STREQUAL NSIS)
  set(CPACK_NSIS_DELETE_FILES "")
  set(installed_folders)
  foreach(path ${staged})
    file(RELATIVE_PATH name ${CPACK_TEMPORARY_DIRECTORY} ${path})
    string(REPLACE "/" "\\" name ${name})
    string(APPEND CPACK_NSIS_DELETE_FILES "  Delete \"$INSTDIR\\${name}\"\n")
    if(IS_DIRECTORY ${path})
      list(APPEND installed_folders ${name})
    endif()
  endforeach()
  list(SORT installed_folders ORDER DESCENDING)
  set(CPACK_NSIS_DELETE_DIRECTORIES "")
  foreach(name ${installed_folders})
    string(APPEND CPACK_NSIS_DELETE_DIRECTORIES "  RMDir \"$INSTDIR\\${name}\"\n")
  endforeach()
endif()

# The installer also carries the shortcut maker, from the build folder: a copy dated so
# goes in its place, and the build's own keeps its date (an older one would make it relink).
if(CPACK_PURRHOLM_SHORTCUT_MAKER)
  file(COPY ${CPACK_PURRHOLM_SHORTCUT_MAKER} DESTINATION ${CPACK_TOPLEVEL_DIRECTORY})
  get_filename_component(name ${CPACK_PURRHOLM_SHORTCUT_MAKER} NAME)
  set(CPACK_PURRHOLM_SHORTCUT_MAKER ${CPACK_TOPLEVEL_DIRECTORY}/${name})
  list(APPEND staged ${CPACK_PURRHOLM_SHORTCUT_MAKER})
endif()

execute_process(COMMAND touch -h -d @$ENV{SOURCE_DATE_EPOCH} ${CPACK_TEMPORARY_DIRECTORY} ${staged}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot date the staged files in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
