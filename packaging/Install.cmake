# Install rules and the packages of the desktop program: the Debian package, or on Windows the
# installer and the zip (packaging/Windows.cmake).
#   cmake --install build --prefix <dir>    the program, its data, launcher, icons and docs
#   cmake --build build --target package    build/purrholm_<version>_<arch>.deb
if(EMSCRIPTEN)
  return()
endif()

set(packaging_dir ${CMAKE_SOURCE_DIR}/packaging)

# purrholm_source_string(<variable> <file> <name>): the text of the string constant
# `<name> = "..."` (or L"...") in src/<file>, which stays the one place that names it. An edit
# of that file configures again, so that no package keeps an old value.
function(purrholm_source_string variable file name)
  set(pattern "${name} = L?\"([^\"]+)\"")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${file})
  file(STRINGS ${CMAKE_SOURCE_DIR}/src/${file} line REGEX "${pattern}")
  string(REGEX REPLACE ".*${pattern}.*" "\\1" value "${line}")
  if(NOT value)
    message(FATAL_ERROR "No ${name} found in src/${file}")
  endif()
  set(${variable} ${value} PARENT_SCOPE)
endfunction()

# The version the title card shows is the package's version.
purrholm_source_string(PURRHOLM_VERSION world.h Version)

# purrholm_install_assets(<folder>): the images and fonts the program opens, into
# <folder>/images and <folder>/fonts, and the asset pack made from them beside those.
function(purrholm_install_assets folder)
  install(FILES ${PURRHOLM_ASSET_PACK} DESTINATION ${folder} COMPONENT data)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/images/ DESTINATION ${folder}/images COMPONENT data
          FILES_MATCHING PATTERN "*.png")
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/fonts/ DESTINATION ${folder}/fonts COMPONENT data
          FILES_MATCHING PATTERN "*.bdf")
endfunction()

set(CPACK_PACKAGE_NAME purrholm)
set(CPACK_PACKAGE_VERSION ${PURRHOLM_VERSION})
set(CPACK_PACKAGE_VENDOR Tovrane)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pixel-art virtual pet: look after a cat in its room")

# Two builds of one commit give the same packages (packaging/cpack/): dated by the commit or
# SOURCE_DATE_EPOCH, the staged files' modes and dates settled before packing, the zip in a
# fixed form, and a SHA256SUMS beside them that lists every package.
set(CPACK_PROJECT_CONFIG_FILE ${packaging_dir}/cpack/package_time.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${packaging_dir}/cpack/settle_staged_files.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${packaging_dir}/cpack/after_packages.cmake)
set(CPACK_PURRHOLM_SOURCE_DIR ${CMAKE_SOURCE_DIR})
find_package(Python3 COMPONENTS Interpreter)
set(CPACK_PURRHOLM_PYTHON ${Python3_EXECUTABLE})

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/Windows.cmake)
  return()
endif()

include(GNUInstallDirs)

set(PURRHOLM_APP_ID com.tovrane.Purrholm)
set(PURRHOLM_MAINTAINER "The Purrholm developers <purrholm@tovrane.invalid>")
set(PURRHOLM_ICON_SIZES 16 24 32 48 64 128 256 512)

# The program finds its installed data by this path from its own folder, whatever the prefix.
file(RELATIVE_PATH installed_asset_folder ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/purrholm)
target_compile_definitions(purrholm_sdl
                           PRIVATE PURRHOLM_INSTALLED_ASSET_FOLDER="${installed_asset_folder}")

# Hardening that Debian's own build flags would give the program.
if(NOT PURRHOLM_SANITIZE)
  foreach(target purrholm_services purrholm_care purrholm_framework purrholm_core purrholm_sdl
                 purrholm)
    target_compile_definitions(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endforeach()
endif()
target_link_options(purrholm PRIVATE -Wl,-z,relro,-z,now)

# Debian wants the changelog and the manual page compressed, without a time stamp.
set(compressed_dir ${CMAKE_BINARY_DIR}/packaging)
set(compressed)
foreach(name changelog purrholm.6)
  add_custom_command(OUTPUT ${compressed_dir}/${name}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed_dir}
                     COMMAND gzip -9nc ${packaging_dir}/${name} > ${compressed_dir}/${name}.gz
                     DEPENDS ${packaging_dir}/${name}
                     VERBATIM)
  list(APPEND compressed ${compressed_dir}/${name}.gz)
endforeach()
add_custom_target(purrholm_compressed_docs ALL DEPENDS ${compressed})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The program goes to bin/, except in the Debian package, which keeps games in /usr/games.
# From either folder its data is ../share/purrholm.
install(TARGETS purrholm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(TARGETS purrholm RUNTIME DESTINATION games COMPONENT debian_program EXCLUDE_FROM_ALL)
# Stripped as Debian strips, which also drops the compiler's notes that a plain strip keeps.
install(CODE "
  set(program \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/purrholm)
  execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
                          --strip-unneeded \${program} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR \"cannot strip \${program}: \${status}\")
  endif()"
        COMPONENT debian_program EXCLUDE_FROM_ALL)

purrholm_install_assets(${CMAKE_INSTALL_DATADIR}/purrholm)
install(FILES ${packaging_dir}/${PURRHOLM_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT data)
install(FILES ${packaging_dir}/${PURRHOLM_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo COMPONENT data)
foreach(size ${PURRHOLM_ICON_SIZES})
  install(FILES ${CMAKE_SOURCE_DIR}/icons/purrholm-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${PURRHOLM_APP_ID}.png COMPONENT data)
endforeach()
install(FILES ${compressed_dir}/purrholm.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
        COMPONENT data)
install(FILES ${packaging_dir}/copyright ${compressed_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT data)

set(CPACK_GENERATOR DEB)
set(CPACK_PURRHOLM_GENERATORS ${CPACK_GENERATOR})
set(CPACK_PACKAGE_CONTACT ${PURRHOLM_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION
    "Fernwhistle is a small single-window game about a cat that lives in one room
with a sofa, a bookshelf, a caldron, a broom and a desk. You choose a piece of
furniture and the cat goes there to sleep, read, synthesize items, sweep or
idle, unless it is too tired. Its stamina, health and concentration change with
what it does, and the items it makes pile up until it sweeps them away and
sells them.

The cat lives on while the game is closed: on the next start the time away is
played through at once. Play with the keyboard, a gamepad or the mouse.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL debian_program data)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PURRHOLM_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
