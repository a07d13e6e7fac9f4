# A file named <module>_win32.cpp is the Windows side of <module>. On Windows it takes the place
# of <module>.cpp, except for the modules listed in PURRHOLM_SHARED_WITH_WINDOWS, whose file
# fences off only its POSIX calls and is built on both. Files listed in PURRHOLM_POSIX_ONLY are
# left out of the Windows build; every *_win32.cpp is left out elsewhere.
set(PURRHOLM_SHARED_WITH_WINDOWS pictures_folder screenshot process_setup data_folder)
set(PURRHOLM_POSIX_ONLY x11_window)

function(purrholm_platform_sources var)
  set(sources ${${var}})
  if(WIN32)
    foreach(file ${sources})
      get_filename_component(name ${file} NAME_WE)
      if(name IN_LIST PURRHOLM_POSIX_ONLY)
        list(REMOVE_ITEM sources ${file})
      elseif(file MATCHES "^(.*)_win32\\.cpp$")
        get_filename_component(module ${CMAKE_MATCH_1} NAME)
        if(NOT module IN_LIST PURRHOLM_SHARED_WITH_WINDOWS)
          list(REMOVE_ITEM sources ${CMAKE_MATCH_1}.cpp)
        endif()
      endif()
    endforeach()
  else()
    list(FILTER sources EXCLUDE REGEX "_win32\\.cpp$")
  endif()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()
