# The API database: the packer for script authors, and the default database
# of Lua's standard library that the build packs and puts beside the program.

set(apidata_sources
  ${CMAKE_SOURCE_DIR}/src/apidata/apidata_main.cpp
  ${CMAKE_SOURCE_DIR}/src/apidata/packer.cpp
  ${CMAKE_SOURCE_DIR}/src/apidata/text_encoding.cpp)

# The packer as a console program of the same build; its commands are a
# library of their own, which its tests link too.
add_library(apidata_core STATIC ${CMAKE_SOURCE_DIR}/src/apidata/packer.cpp ${CMAKE_SOURCE_DIR}/src/apidata/text_encoding.cpp)
target_link_libraries(apidata_core PUBLIC editor_core)
target_compile_options(apidata_core PRIVATE -Wall -Wextra)
add_executable(apidata ${CMAKE_SOURCE_DIR}/src/apidata/apidata_main.cpp)
target_link_libraries(apidata PRIVATE apidata_core)
target_compile_options(apidata PRIVATE -Wall -Wextra)
target_link_options(apidata PRIVATE -municode)

# The same packer for the build machine, from the same portable sources, so
# that the build packs the default database without running a Windows
# program.
find_program(SCRIPT_EDITOR_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(host_packer ${CMAKE_BINARY_DIR}/host/apidata)
set(host_packer_sources
  ${apidata_sources}
  ${CMAKE_SOURCE_DIR}/src/api/api_data_file.cpp
  ${CMAKE_SOURCE_DIR}/src/api/api_records.cpp
  ${CMAKE_SOURCE_DIR}/src/api/api_text_parser.cpp
  ${CMAKE_SOURCE_DIR}/src/api/lzss.cpp
  ${CMAKE_SOURCE_DIR}/src/documents/list.cpp)
file(GLOB host_packer_headers CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/apidata/*.h ${CMAKE_SOURCE_DIR}/src/api/*.h ${CMAKE_SOURCE_DIR}/src/documents/list.h)
add_custom_command(
  OUTPUT ${host_packer}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${SCRIPT_EDITOR_HOST_CXX} -std=c++20 -O2 -I${CMAKE_SOURCE_DIR}/src ${host_packer_sources} -o ${host_packer}
  DEPENDS ${host_packer_sources} ${host_packer_headers}
  COMMENT "Building the packer for the build machine"
  VERBATIM)

# The default database beside the program. The build output is the build's
# own to replace; an installed copy is never replaced (see install below).
set(default_api_text ${CMAKE_SOURCE_DIR}/data/lua_standard_library.txt)
set(default_api_data ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/APIData.dat)
add_custom_command(
  OUTPUT ${default_api_data}
  COMMAND ${host_packer} pack ${default_api_text} ${default_api_data}
  DEPENDS ${host_packer} ${default_api_text}
  COMMENT "Packing the default API database"
  VERBATIM)
add_custom_target(default_api_data ALL DEPENDS ${default_api_data})
add_dependencies(ScriptEditor default_api_data)

# Installing puts the default database beside the program only where there is
# none: the screen reader installs a database of its own there, which must
# stay as it is.
install(TARGETS apidata RUNTIME DESTINATION .)
install(CODE "
  set(api_data \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/APIData.dat\")
  if(EXISTS \"\${api_data}\")
    message(STATUS \"Kept the database already there: \${api_data}\")
  else()
    file(INSTALL \"${default_api_data}\" DESTINATION \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  endif()")

if(SCRIPT_EDITOR_TESTS)
  include(GoogleTest)
  file(GLOB apidata_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/apidata/*_test.cpp)
  add_executable(apidata_tests ${apidata_tests})
  target_link_libraries(apidata_tests PRIVATE apidata_core test_support GTest::gtest_main)
  target_compile_definitions(apidata_tests PRIVATE
    SCRIPT_EDITOR_DEFAULT_API_TEXT="${default_api_text}")
  # They run the packer and read the database the build packed.
  add_dependencies(apidata_tests apidata default_api_data)
  gtest_discover_tests(apidata_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
    PROPERTIES TIMEOUT 120)
endif()
