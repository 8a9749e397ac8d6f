# The program's version comes from project() in the top CMakeLists.txt and
# nowhere else: a header made from it gives it to the About box and the
# version resource, and the installer is given the same variables.
#
#   SCRIPT_EDITOR_RELEASE          "1.07"  (major and minor as written)
#   SCRIPT_EDITOR_BUILD            "125"
#   SCRIPT_EDITOR_VERSION_TEXT     "1.07.125"
#   SCRIPT_EDITOR_VERSION_NUMBERS  1,7,125,0 (a version resource's numbers)
#   SCRIPT_EDITOR_VERSION_DOTTED   1.7.125.0
if(NOT PROJECT_VERSION_MAJOR MATCHES "^[0-9]+$" OR NOT PROJECT_VERSION_MINOR MATCHES "^[0-9]+$"
   OR NOT PROJECT_VERSION_PATCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "the project's version must be release.minor.build, not '${PROJECT_VERSION}'")
endif()
set(SCRIPT_EDITOR_RELEASE "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
set(SCRIPT_EDITOR_BUILD "${PROJECT_VERSION_PATCH}")
set(SCRIPT_EDITOR_VERSION_TEXT "${SCRIPT_EDITOR_RELEASE}.${SCRIPT_EDITOR_BUILD}")
# The minor number is written with its leading zero ("07"); as a number it is 7.
set(version_numbers)
foreach(part ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH})
  math(EXPR number "${part}" OUTPUT_FORMAT DECIMAL)
  list(APPEND version_numbers ${number})
endforeach()
list(APPEND version_numbers 0)
list(JOIN version_numbers "," SCRIPT_EDITOR_VERSION_NUMBERS)
list(JOIN version_numbers "." SCRIPT_EDITOR_VERSION_DOTTED)

set(SCRIPT_EDITOR_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/src/resources/version.h.in
  ${SCRIPT_EDITOR_GENERATED_DIR}/resources/version.h @ONLY)
