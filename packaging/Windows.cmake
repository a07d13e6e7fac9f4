# The Windows program's packaging: the stripped program beside its images/ and fonts/.
set(packaging_dir ${CMAKE_SOURCE_DIR}/packaging)

file(STRINGS ${CMAKE_SOURCE_DIR}/src/world.h version_line REGEX "Version = \"[^\"]+\"")
string(REGEX REPLACE ".*Version = \"([^\"]+)\".*" "\\1" PURRHOLM_VERSION "${version_line}")
if(NOT PURRHOLM_VERSION)
  message(FATAL_ERROR "No Version found in src/world.h")
endif()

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
