# Imported targets for the libraries the game is built on, the same names in both builds:
# deps::sdl2, deps::sdl2_ttf, deps::sdl2_image and deps::fontconfig (Linux and macOS only), and
# deps::speechd (speech-dispatcher's client library, where it is found: Linux), and
# deps::utf8proc (Unicode's normalisation, categories and grapheme breaks, for players' names).
if(EMSCRIPTEN OR WIN32)
  # Static builds (wasm, or Windows through mingw-w64) of SDL2, freetype, SDL2_ttf and
  # SDL2_image, found through CMAKE_FIND_ROOT_PATH.
  find_package(SDL2 CONFIG REQUIRED)
  find_package(SDL2_ttf CONFIG REQUIRED)
  find_package(Freetype REQUIRED)
  add_library(deps::sdl2 INTERFACE IMPORTED)
  target_link_libraries(deps::sdl2 INTERFACE SDL2::SDL2-static)
  add_library(deps::sdl2_ttf INTERFACE IMPORTED)
  target_link_libraries(deps::sdl2_ttf INTERFACE SDL2_ttf::SDL2_ttf-static Freetype::Freetype)
  # SDL2_image 2.6's package file asks for libjpeg and libpng even when, as here, its built-in
  # stb_image decodes both; nothing links them, so empty stand-ins satisfy it.
  foreach(_codec JPEG::JPEG PNG::PNG)
    if(NOT TARGET ${_codec})
      add_library(${_codec} INTERFACE IMPORTED)
    endif()
  endforeach()
  find_package(SDL2_image CONFIG REQUIRED)
  add_library(deps::sdl2_image INTERFACE IMPORTED)
  target_link_libraries(deps::sdl2_image INTERFACE SDL2_image::SDL2_image-static)
  # utf8proc is one C file, built by scripts/utf8proc-deps.sh into a cache folder of its own;
  # linked statically, which its header must be told on Windows.
  find_path(UTF8PROC_INCLUDE_DIR utf8proc.h REQUIRED)
  find_library(UTF8PROC_LIBRARY NAMES libutf8proc.a utf8proc REQUIRED)
  add_library(deps::utf8proc STATIC IMPORTED)
  set_target_properties(deps::utf8proc PROPERTIES
    IMPORTED_LOCATION "${UTF8PROC_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${UTF8PROC_INCLUDE_DIR}"
    INTERFACE_COMPILE_DEFINITIONS UTF8PROC_STATIC)
  if(WIN32)
    # One self-contained .exe: libstdc++, libgcc and winpthread linked in, so that only
    # Windows' own DLLs are needed.
    add_link_options(-static)
  endif()
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
  pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  add_library(deps::sdl2 ALIAS PkgConfig::SDL2)
  add_library(deps::sdl2_ttf ALIAS PkgConfig::SDL2_TTF)
  add_library(deps::sdl2_image ALIAS PkgConfig::SDL2_IMAGE)
  add_library(deps::fontconfig ALIAS PkgConfig::FONTCONFIG)
  pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
  add_library(deps::utf8proc ALIAS PkgConfig::UTF8PROC)
  # Reading aloud needs it; a build without it gets a voice that says there is none.
  pkg_check_modules(SPEECHD IMPORTED_TARGET speech-dispatcher)
  if(SPEECHD_FOUND)
    add_library(deps::speechd ALIAS PkgConfig::SPEECHD)
  else()
    message(WARNING "libspeechd-dev not found: the desktop game is built without reading aloud")
  endif()
  find_package(Threads REQUIRED)
endif()
