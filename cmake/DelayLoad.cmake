# Import libraries that load their library on the first call into it instead
# of when the program starts. A second instance, which only hands its scripts
# to the running one and ends, then never loads the common controls and the
# common dialogs, which under Wine take about 25 ms to load.
#
# delay_load_system_libraries(target lib...) makes the named system libraries
# (comctl32, comdlg32) delay-loaded for that program. The import library's
# names become a module definition, and dlltool makes the delay-load library
# from it; functions the library does not name still come from the ordinary
# import library, which stays on the link line. Only the 64-bit build does
# this (32-bit names carry stdcall decorations the module definition would
# have to repeat).
function(delay_load_system_libraries target)
  if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8 OR NOT CMAKE_DLLTOOL OR NOT CMAKE_NM)
    return()
  endif()
  set(folder ${CMAKE_BINARY_DIR}/delay-load)
  file(MAKE_DIRECTORY ${folder})
  foreach(name ${ARGN})
    find_library(${name}_import_library NAMES lib${name}.a ${name} REQUIRED)
    set(library ${folder}/lib${name}_delay.a)
    set(definition ${folder}/${name}.def)
    if(NOT TARGET ${name}_delay_library)
      execute_process(COMMAND ${CMAKE_NM} -g --defined-only ${${name}_import_library}
        OUTPUT_VARIABLE symbols ERROR_QUIET)
      string(REGEX MATCHALL "__imp_[A-Za-z0-9_]+" imports "${symbols}")
      list(REMOVE_DUPLICATES imports)
      list(TRANSFORM imports REPLACE "^__imp_" "  ")
      list(JOIN imports "\n" exports)
      file(WRITE ${definition} "LIBRARY ${name}.dll\nEXPORTS\n${exports}\n")
      add_custom_command(OUTPUT ${library}
        COMMAND ${CMAKE_DLLTOOL} --input-def ${definition} --dllname ${name}.dll --output-delaylib ${library}
        DEPENDS ${definition} VERBATIM)
      add_custom_target(${name}_delay_library DEPENDS ${library})
    endif()
    add_dependencies(${target} ${name}_delay_library)
    # After the program's own libraries, before the ordinary import library.
    target_link_libraries(${target} PRIVATE ${library})
  endforeach()
endfunction()
