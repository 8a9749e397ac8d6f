# Static Lua 5.1 library for the project's script engine, built from the
# fetched lua5.1 source package (scripts/setup.sh puts it in LUA_SOURCE_DIR).
#
# The sources are compiled as C++, so that a Lua error unwinds the engine's
# own C++ frames with their destructors instead of jumping over them, and
# with LUA_ANSI, which leaves out loading native libraries and starting
# programs (package.loadlib, io.popen) altogether.
set(LUA_SOURCE_DIR "$ENV{LUA_SOURCE_DIR}" CACHE PATH "Unpacked lua5.1 source package")
if(NOT LUA_SOURCE_DIR)
  set(LUA_SOURCE_DIR /var/cache/script-editor/lua5.1-5.1.5-9 CACHE PATH "" FORCE)
endif()
if(NOT EXISTS "${LUA_SOURCE_DIR}/src/lua.h")
  message(FATAL_ERROR "Lua sources not found in ${LUA_SOURCE_DIR}; run scripts/setup.sh")
endif()

file(GLOB LUA_SOURCES "${LUA_SOURCE_DIR}/src/*.c")
# The stand-alone interpreter and compiler are programs of their own.
list(FILTER LUA_SOURCES EXCLUDE REGEX "/(lua|luac|print)\\.c$")
set_source_files_properties(${LUA_SOURCES} PROPERTIES LANGUAGE CXX)
add_library(lua51 STATIC ${LUA_SOURCES})
target_include_directories(lua51 PUBLIC "${LUA_SOURCE_DIR}/src")
# Empty, as luaconf.h defines it itself in strict standard modes.
target_compile_definitions(lua51 PUBLIC LUA_ANSI=)
target_compile_options(lua51 PRIVATE -w -x c++)
