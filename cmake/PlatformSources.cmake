# Code for one kind of system lives in files named for it, and each build takes the files
# without such a suffix plus those of its own system:
#   <name>_posix.cpp  every POSIX system: Linux, macOS, the browser build's C library
#   <name>_linux.cpp  Linux only (epoll, /proc, accept4 and the like)
#   <name>_macos.cpp  macOS only
#   <name>_win32.cpp  Windows only
# A module split this way keeps its portable part in <name>.cpp, with no #if in it.
#
# Modules not split that way yet: an unsuffixed <module>.cpp beside a <module>_win32.cpp, and
# beside no other system's file, is its POSIX side and is left out on Windows.
set(PURRHOLM_SYSTEM_SUFFIXES posix linux macos win32)

if(WIN32)
  set(PURRHOLM_OWN_SUFFIXES win32)
elseif(APPLE)
  set(PURRHOLM_OWN_SUFFIXES posix macos)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(PURRHOLM_OWN_SUFFIXES posix linux)
else()
  set(PURRHOLM_OWN_SUFFIXES posix)
endif()

# The system suffix of a file name ("" for none).
function(purrholm_system_suffix file out)
  get_filename_component(name ${file} NAME_WE)
  set(suffix "")
  foreach(candidate ${PURRHOLM_SYSTEM_SUFFIXES})
    if(name MATCHES "_${candidate}$")
      set(suffix ${candidate})
    endif()
  endforeach()
  set(${out} "${suffix}" PARENT_SCOPE)
endfunction()

function(purrholm_platform_sources var)
  set(sources "")
  foreach(file ${${var}})
    purrholm_system_suffix(${file} suffix)
    if(suffix STREQUAL "" OR suffix IN_LIST PURRHOLM_OWN_SUFFIXES)
      list(APPEND sources ${file})
    endif()
  endforeach()
  if(WIN32)
    foreach(file ${${var}})
      if(file MATCHES "^(.*)_win32\\.cpp$")
        set(split FALSE)
        foreach(other posix linux macos)
          if(${CMAKE_MATCH_1}_${other}.cpp IN_LIST ${var})
            set(split TRUE)
          endif()
        endforeach()
        if(NOT split)
          list(REMOVE_ITEM sources ${CMAKE_MATCH_1}.cpp)
        endif()
      endif()
    endforeach()
  endif()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()
