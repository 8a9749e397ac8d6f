# Static Scintilla and Lexilla libraries, built from the fetched scite source
# package (scripts/setup.sh puts it in SCITE_SOURCE_DIR).
set(SCITE_SOURCE_DIR "$ENV{SCITE_SOURCE_DIR}" CACHE PATH "Unpacked scite source package")
if(NOT SCITE_SOURCE_DIR)
  set(SCITE_SOURCE_DIR /var/cache/script-editor/scite-5.3.3-1 CACHE PATH "" FORCE)
endif()
if(NOT EXISTS "${SCITE_SOURCE_DIR}/scintilla/include/Scintilla.h")
  message(FATAL_ERROR "Scintilla sources not found in ${SCITE_SOURCE_DIR}; run scripts/setup.sh")
endif()

set(SCINTILLA_DIR "${SCITE_SOURCE_DIR}/scintilla")
set(LEXILLA_DIR "${SCITE_SOURCE_DIR}/lexilla")

file(GLOB SCINTILLA_CORE_SOURCES "${SCINTILLA_DIR}/src/*.cxx")
add_library(scintilla STATIC
  ${SCINTILLA_CORE_SOURCES}
  "${SCINTILLA_DIR}/win32/HanjaDic.cxx"
  "${SCINTILLA_DIR}/win32/PlatWin.cxx"
  "${SCINTILLA_DIR}/win32/ScintillaWin.cxx"
  "${SCINTILLA_DIR}/call/ScintillaCall.cxx")
target_include_directories(scintilla
  PUBLIC "${SCINTILLA_DIR}/include"
  PRIVATE "${SCINTILLA_DIR}/src")
# Built for wide characters like the rest of the program: the window's default
# handling then reads its wide creation text and caption as wide text (built
# narrow, a caption of "Source" came out as "S").
target_compile_definitions(scintilla PRIVATE NDEBUG NO_CXX11_REGEX UNICODE _UNICODE)
target_compile_options(scintilla PRIVATE -w)
target_link_libraries(scintilla PUBLIC gdi32 user32 imm32 ole32 uuid oleaut32 msimg32)

file(GLOB LEXILLA_SOURCES "${LEXILLA_DIR}/lexlib/*.cxx" "${LEXILLA_DIR}/lexers/*.cxx")
add_library(lexilla STATIC ${LEXILLA_SOURCES} "${LEXILLA_DIR}/src/Lexilla.cxx")
target_include_directories(lexilla
  PUBLIC "${LEXILLA_DIR}/include"
  PRIVATE "${LEXILLA_DIR}/lexlib")
target_compile_definitions(lexilla PRIVATE NDEBUG)
target_compile_options(lexilla PRIVATE -w)
target_link_libraries(lexilla PUBLIC scintilla)
