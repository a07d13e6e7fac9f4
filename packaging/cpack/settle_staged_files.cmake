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

# The installer also takes files from outside the staged folder and keeps their dates too:
# the pictures beside its script (CPACK_MODULE_PATH), dated by the checkout, and the shortcut
# maker, dated by the build. It takes copies of them dated so; the build's own shortcut maker
# keeps its date (an older one would make it link again).
set(dated)
if(CPACK_GENERATOR STREQUAL NSIS)
  set(copies ${CPACK_TOPLEVEL_DIRECTORY}/dated)
  file(REMOVE_RECURSE ${copies})
  set(module_paths)
  foreach(folder ${CPACK_MODULE_PATH})
    list(LENGTH module_paths index)
    file(COPY ${folder}/ DESTINATION ${copies}/module-${index})
    list(APPEND module_paths ${copies}/module-${index})
  endforeach()
  set(CPACK_MODULE_PATH ${module_paths})
  file(COPY ${CPACK_PURRHOLM_SHORTCUT_MAKER} DESTINATION ${copies})
  get_filename_component(name ${CPACK_PURRHOLM_SHORTCUT_MAKER} NAME)
  set(CPACK_PURRHOLM_SHORTCUT_MAKER ${copies}/${name})
  file(GLOB_RECURSE dated LIST_DIRECTORIES true "${copies}/*")
endif()

execute_process(COMMAND touch -h -d @$ENV{SOURCE_DATE_EPOCH} ${CPACK_TEMPORARY_DIRECTORY}
                        ${staged} ${dated}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot date the files of the packages in ${CPACK_TOPLEVEL_DIRECTORY}")
endif()
