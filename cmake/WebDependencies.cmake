# Third-party libraries of the WebAssembly build: static libraries cross-built from Debian source
# packages by web/libraries.sh into POPCOMB_WEB_PREFIX. They are linked by their full paths (library
# names such as -lSDL2 would make emcc look for its own downloadable builds). The imported targets
# carry the names of the desktop build's, so the layers' CMake files stay the same.
set(POPCOMB_WEB_PREFIX "" CACHE PATH "Install prefix of the wasm libraries (web/libraries.sh)")
if(NOT EXISTS "${POPCOMB_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "POPCOMB_WEB_PREFIX must name the prefix web/libraries.sh printed")
endif()

function(popcomb_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  list(TRANSFORM ARGN PREPEND "${POPCOMB_WEB_PREFIX}/lib/" OUTPUT_VARIABLE archives)
  set_target_properties(${target} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${archives}"
    INTERFACE_INCLUDE_DIRECTORIES "${POPCOMB_WEB_PREFIX}/include/SDL2;${POPCOMB_WEB_PREFIX}/include")
endfunction()

popcomb_web_library(PkgConfig::ZLIB libz.a)
popcomb_web_library(PkgConfig::SDL2 libSDL2.a)
popcomb_web_library(PkgConfig::SDL2_IMAGE libSDL2_image.a)
popcomb_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a)
popcomb_web_library(PkgConfig::MPG123 libmpg123.a)
popcomb_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a libfreetype.a libz.a)
popcomb_web_library(PkgConfig::SQLITE3 libsqlite3.a)
popcomb_web_library(PkgConfig::TINYXML2 libtinyxml2.a)
popcomb_web_library(PkgConfig::WEBP libwebpdecoder.a)
# No threads in the browser.
add_library(Threads::Threads INTERFACE IMPORTED)

# The plist reader reports a damaged sheet with an exception, which the browser build keeps working:
# its file is compiled to catch (engine/CMakeLists.txt), the program links the throwing runtime.
# Nothing else catches, so the rest is compiled without: code that may unwind calls every function
# through a JavaScript trampoline, which costs a good part of a frame's time.
add_link_options(-fexceptions)

# -O2 (web.sh builds Release): without exception trampolines the code is no bigger than at -Oz with
# them, and a frame's own time in it is about 0.6 of -Oz's; -O3 adds a sixth to the code for little.
foreach(lang C CXX)
  string(REPLACE "-O3" "-O2" CMAKE_${lang}_FLAGS_RELEASE "${CMAKE_${lang}_FLAGS_RELEASE}")
endforeach()
