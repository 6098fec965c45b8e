# JavaScript that a library's C++ calls into in the browser build: a file of
# mergeInto(LibraryManager.library, {...}) linked with --js-library into every module that links
# the library. A module's link does not follow such a file by itself, so each module names them
# all as link dependencies (karubin_web_link_depends) and is linked again when one changes.
function(karubin_web_js_library target file)
  set(path "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  target_link_options(${target} INTERFACE "SHELL:--js-library \"${path}\"")
  set_property(GLOBAL APPEND PROPERTY KARUBIN_WEB_JS_LIBRARIES "${path}")
endfunction()

function(karubin_web_link_depends target)
  get_property(files GLOBAL PROPERTY KARUBIN_WEB_JS_LIBRARIES)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${files})
endfunction()
