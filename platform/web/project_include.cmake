# Included right after project() in the browser build (CMAKE_PROJECT_INCLUDE): the wasm SDL2_image
# the engine's icon loader links, under the same imported name as on the desktop.
if(EMSCRIPTEN AND NOT TARGET deps::sdl2_image)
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
endif()
