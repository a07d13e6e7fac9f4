# The same commit builds the same bytes, wherever and whenever it is built.
#
# Paths: the compiler writes the repository's and the build folder's paths (into __FILE__ and
# the debugging information, which a stripped program's build ID still hashes) as ".", the
# build folder's last so that it wins where it lies inside the repository. ccache, which
# scripts/build.sh builds through, hands the compiler every path inside the repository
# relative to the folder it compiles in (make compiles in the target's folder): those are
# mapped the same way, and a file in that folder itself goes by its bare name either way, so
# that a build through ccache and one without give the same program.
set(target_dir "$<TARGET_PROPERTY:BINARY_DIR>")
set(PURRHOLM_PATH_MAPS
    ${CMAKE_SOURCE_DIR}=.
    ${CMAKE_BINARY_DIR}=.
    "$<PATH:RELATIVE_PATH,${CMAKE_BINARY_DIR},${target_dir}>=."
    "$<PATH:RELATIVE_PATH,${CMAKE_SOURCE_DIR},${target_dir}>=."
    "${target_dir}/=")
foreach(map ${PURRHOLM_PATH_MAPS})
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${map}>")
endforeach()
# Time: a Windows linker dates every program it writes unless told not to.
if(MINGW)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
