# The care simulation and the few platform services it stands on: two libraries that need
# neither a window library nor the frame framework. The main build includes this file, and so
# does the fuzz build (tests/fuzz), which compiles both with its own instrumentation.
#   PURRHOLM_REPO      the repository's root folder
#   PURRHOLM_JSON_DIR  the folder holding nlohmann/json.hpp

include(${CMAKE_CURRENT_LIST_DIR}/PlatformSources.cmake)

# The wall clock, the log, whole-file reads and writes, the save storages (a file with its
# twin, or key-value pairs), the notice board, the stop request, the shell identity and fresh
# scratch folders; with the sides of each system (cmake/PlatformSources.cmake).
set(PURRHOLM_SERVICES_SOURCES wall_clock.cpp log.cpp whole_file.cpp whole_file_posix.cpp
    save_storage.cpp save_files.cpp save_files_posix.cpp notice_board.cpp stop_request.cpp
    shell_identity.cpp shell_identity_posix.cpp shell_identity_win32.cpp fresh_folder.cpp
    whole_file_win32.cpp
    save_files_win32.cpp wide_path_win32.cpp)
purrholm_platform_sources(PURRHOLM_SERVICES_SOURCES)
list(TRANSFORM PURRHOLM_SERVICES_SOURCES PREPEND ${PURRHOLM_REPO}/src/platform/services/)
add_library(purrholm_services STATIC ${PURRHOLM_SERVICES_SOURCES})
target_include_directories(purrholm_services PUBLIC ${PURRHOLM_REPO}/src)
if(WIN32)
  # The shell identity call.
  target_link_libraries(purrholm_services PUBLIC shell32)
endif()

# The care rules, the world clock, the save document and the text forms they print and store.
set(PURRHOLM_CARE_SOURCES world.cpp params.cpp item.cpp state.cpp savedata.cpp save_offer.cpp
    text_format.cpp)
list(TRANSFORM PURRHOLM_CARE_SOURCES PREPEND ${PURRHOLM_REPO}/src/)
add_library(purrholm_care STATIC ${PURRHOLM_CARE_SOURCES})
target_link_libraries(purrholm_care PUBLIC purrholm_services)
target_include_directories(purrholm_care SYSTEM PUBLIC ${PURRHOLM_JSON_DIR})

# Neither may so much as include the framework's header (it stops the build with an #error).
foreach(target purrholm_services purrholm_care)
  target_compile_definitions(${target} PRIVATE PURRHOLM_WITHOUT_FRAMEWORK)
endforeach()
