# The asset pack (src/platform/framework/asset_pack.h): what a start makes of the images and
# fonts, made from them at build time into ${PURRHOLM_ASSET_PACK} and shipped beside them by
# every build. Its maker runs on the building machine: under node in the browser build, and in
# a cross-build as the native program that PURRHOLM_HOST_ASSET_PACK names
# (scripts/build_windows.sh builds it first). The browser's pack is deflated, since it is
# fetched; a desktop's is stored, since it is read from the disk at every start.
file(GLOB PURRHOLM_PACKED_ASSETS CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
     ${CMAKE_SOURCE_DIR}/images/*.png ${CMAKE_SOURCE_DIR}/fonts/*.bdf)
# The notices' font for the characters of folder names is read only when a notice needs it:
# packed, every start would read it.
list(FILTER PURRHOLM_PACKED_ASSETS EXCLUDE REGEX "^fonts/unifont-")
set(PURRHOLM_ASSET_PACK ${CMAKE_BINARY_DIR}/assets.pack)
if(CMAKE_CROSSCOMPILING AND NOT EMSCRIPTEN)
  set(PURRHOLM_HOST_ASSET_PACK "" CACHE FILEPATH "purrholm_asset_pack built for this machine")
  if(NOT EXISTS "${PURRHOLM_HOST_ASSET_PACK}")
    message(FATAL_ERROR "A cross-build makes its asset pack with a native purrholm_asset_pack: "
                        "set PURRHOLM_HOST_ASSET_PACK (scripts/build_windows.sh does)")
  endif()
  set(pack_maker ${PURRHOLM_HOST_ASSET_PACK})
  set(pack_maker_depends ${PURRHOLM_HOST_ASSET_PACK})
else()
  add_executable(purrholm_asset_pack ${CMAKE_SOURCE_DIR}/src/programs/asset_pack_main.cpp)
  target_link_libraries(purrholm_asset_pack PRIVATE purrholm_backend_support)
  set(pack_maker $<TARGET_FILE:purrholm_asset_pack>)
  set(pack_maker_depends purrholm_asset_pack)
  if(EMSCRIPTEN)
    target_link_options(purrholm_asset_pack PRIVATE
      -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
      # Newer node has a fetch of its own, which cannot read the .wasm beside the script.
      -sWASM_ASYNC_COMPILATION=0)
    find_program(PURRHOLM_NODE NAMES node nodejs REQUIRED)
    set(pack_maker ${PURRHOLM_NODE} ${pack_maker} --deflate)
  endif()
endif()
list(TRANSFORM PURRHOLM_PACKED_ASSETS PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE packed_asset_files)
add_custom_command(
  OUTPUT ${PURRHOLM_ASSET_PACK}
  COMMAND ${pack_maker} ${PURRHOLM_ASSET_PACK} ${PURRHOLM_PACKED_ASSETS}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  DEPENDS ${packed_asset_files} ${pack_maker_depends}
  COMMENT "Asset pack from the images and fonts"
  VERBATIM)
add_custom_target(purrholm_asset_pack_file ALL DEPENDS ${PURRHOLM_ASSET_PACK})
