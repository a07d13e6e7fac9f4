# The Windows program's packaging: the stripped program beside its images/ and fonts/, and the
# per-user installer and the zip that carry them (cmake --build <dir> --target package).
target_link_options(purrholm PRIVATE -s)

# The icon, from the same drawings as the Linux icons; the manifest; the version information.
enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(PURRHOLM_WINDOWS_ICON_SIZES 16 32 48 64 128 256)
set(icon_pngs)
foreach(size ${PURRHOLM_WINDOWS_ICON_SIZES})
  list(APPEND icon_pngs ${CMAKE_SOURCE_DIR}/icons/purrholm-${size}.png)
endforeach()
set(PURRHOLM_ICO ${CMAKE_BINARY_DIR}/packaging/purrholm.ico)
add_custom_command(OUTPUT ${PURRHOLM_ICO}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
                   COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make_ico.py
                           ${PURRHOLM_ICO} ${icon_pngs}
                   DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_ico.py ${icon_pngs}
                   COMMENT "Packing the program icon")
set(PURRHOLM_MANIFEST ${packaging_dir}/purrholm.manifest)
string(REPLACE "." ";" version_parts "${PURRHOLM_VERSION}.0.0.0")
list(SUBLIST version_parts 0 4 version_parts)
set(numbers)
foreach(part ${version_parts})
  math(EXPR number "${part} + 0")  # "00" is 0
  list(APPEND numbers ${number})
endforeach()
string(REPLACE ";" "," PURRHOLM_VERSION_COMMAS "${numbers}")
configure_file(${packaging_dir}/purrholm.rc.in ${CMAKE_BINARY_DIR}/packaging/purrholm.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/packaging/purrholm.rc PROPERTIES
                            OBJECT_DEPENDS "${PURRHOLM_ICO};${PURRHOLM_MANIFEST}")
target_sources(purrholm PRIVATE ${CMAKE_BINARY_DIR}/packaging/purrholm.rc)
# The icon is made in this folder, the program in another: an ordering target joins them.
add_custom_target(purrholm_windows_icon DEPENDS ${PURRHOLM_ICO})
add_dependencies(purrholm purrholm_windows_icon)

# The installer makes the Start-menu shortcut with this, so that the shortcut carries the
# identity the game gives its process; the identity is read where the game keeps it.
purrholm_source_string(PURRHOLM_WINDOWS_APP_ID game.h AppID)
add_executable(purrholm_shortcut ${packaging_dir}/windows/app_shortcut.cpp)
target_compile_definitions(purrholm_shortcut
                           PRIVATE "PURRHOLM_APP_ID=L\"${PURRHOLM_WINDOWS_APP_ID}\"")
target_link_options(purrholm_shortcut PRIVATE -municode -mwindows -static -s)
target_link_libraries(purrholm_shortcut PRIVATE ole32 uuid)
set_target_properties(purrholm_shortcut PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The program sits at the top of the installed folder and of the zip, beside its data and the
# licences (the copyright file records every one, the fonts' included).
install(TARGETS purrholm RUNTIME DESTINATION . COMPONENT program)
purrholm_install_assets(.)
install(FILES ${packaging_dir}/copyright DESTINATION . RENAME copyright.txt COMPONENT data)

# The installer comes from a script of our own (packaging/windows/NSIS.template.in), since
# the one CPack brings installs for all users, with administrator rights.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PURRHOLM_GENERATORS ${CPACK_GENERATOR})
set(CPACK_MONOLITHIC_INSTALL ON)
set(CPACK_MODULE_PATH ${packaging_dir}/windows)
set(CPACK_NSIS_DISPLAY_NAME Fernwhistle)
set(CPACK_NSIS_MUI_ICON ${PURRHOLM_ICO})
set(CPACK_NSIS_MUI_UNIICON ${PURRHOLM_ICO})
set(CPACK_PURRHOLM_SHORTCUT_MAKER ${CMAKE_BINARY_DIR}/purrholm_shortcut.exe)
include(CPack)
