# The browser build's font: the game's built-in font cut down to the characters its texts can
# show (scripts/subset-font.py with Debian's python3-fonttools and python3-brotli), written as
# TrueType for the module and as WOFF2 for the page from one subset.
set(KARUBIN_FONT_PYTHON /usr/bin/python3 CACHE FILEPATH "Python with fontTools and brotli")
execute_process(COMMAND "${KARUBIN_FONT_PYTHON}" -c "import fontTools.subset, brotli"
                RESULT_VARIABLE _font_python_result OUTPUT_QUIET ERROR_QUIET)
if(_font_python_result EQUAL 0)
  set(KARUBIN_WEB_FONT_AVAILABLE ON)
else()
  set(KARUBIN_WEB_FONT_AVAILABLE OFF)
endif()

# Every file whose texts can reach the screen, the page or the report; the whole file is read,
# so a text anywhere in it is covered.
file(GLOB_RECURSE KARUBIN_FONT_TEXT_FILES CONFIGURE_DEPENDS
     "${PROJECT_SOURCE_DIR}/karubin/*.cpp" "${PROJECT_SOURCE_DIR}/karubin/*.h"
     "${PROJECT_SOURCE_DIR}/family/*.cpp" "${PROJECT_SOURCE_DIR}/family/*.h"
     "${PROJECT_SOURCE_DIR}/report/*.cpp" "${PROJECT_SOURCE_DIR}/report/*.h"
     "${PROJECT_SOURCE_DIR}/web/*.html" "${PROJECT_SOURCE_DIR}/web/*.js")
list(SORT KARUBIN_FONT_TEXT_FILES)

# karubin_web_font(<ttf> [<woff2>]): a custom command writing the subset to <ttf> (and <woff2>).
function(karubin_web_font ttf)
  if(NOT KARUBIN_WEB_FONT_AVAILABLE)
    message(FATAL_ERROR "${KARUBIN_FONT_PYTHON} lacks fontTools or brotli "
                        "(scripts/install-deps.sh web installs them)")
  endif()
  set(outputs "${ttf}")
  set(woff2_arguments)
  if(ARGC GREATER 1)
    list(APPEND outputs "${ARGV1}")
    set(woff2_arguments --woff2 "${ARGV1}")
  endif()
  set(source "${PROJECT_SOURCE_DIR}/platform/default_font/NanumSquareB.ttf")
  set(script "${PROJECT_SOURCE_DIR}/scripts/subset-font.py")
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND "${KARUBIN_FONT_PYTHON}" "${script}" --font "${source}" --ttf "${ttf}"
            ${woff2_arguments} ${KARUBIN_FONT_TEXT_FILES}
    DEPENDS "${source}" "${script}" ${KARUBIN_FONT_TEXT_FILES}
    COMMENT "Cutting the font down to the game's texts"
    VERBATIM)
endfunction()
