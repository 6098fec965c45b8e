# Where an installed copy puts its files, and the Debian package built from them (`make package`).
# Component "game": the two programs and the game's data folder; enough to run from a prefix.
# Component "desktop": the menu entry, icons, AppStream file, manual pages and documents, made
# by the target karubin_package_files (not part of `all`: it needs rsvg-convert and gzip).
# Debian's layout for games: the game in <prefix>/games, its data in <prefix>/share/games/karubin
# (platform/install_layout.cpp looks there), the report program in <prefix>/bin.
include(GNUInstallDirs)

set(KARUBIN_APP_ID org.karubin.karubin)
set(KARUBIN_MAINTAINER "Karubin developers <maintainers@karubin.invalid>"
    CACHE STRING "Maintainer named in the package and its changelog")
# The date of the release named by project(VERSION); the AppStream file and the changelog show it.
set(KARUBIN_RELEASE_DATE 2026-12-17)

install(TARGETS karubin RUNTIME DESTINATION games COMPONENT game)
install(TARGETS karubin-report RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
# A stripped install (the package's) also drops the sections that only name the compiler, as
# Debian's own packaging does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(_program games/karubin ${CMAKE_INSTALL_BINDIR}/karubin-report)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${_program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()" COMPONENT game)
install(DIRECTORY karubin/assets/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/games/karubin/assets
        COMPONENT game)

set(_source "${PROJECT_SOURCE_DIR}/packaging")
set(_out "${CMAKE_BINARY_DIR}/packaging")
set(_doc_dir "${CMAKE_INSTALL_DATAROOTDIR}/doc/karubin")
set(KARUBIN_ICON_SIZES 16 22 24 32 48 64 128 256 512)

execute_process(COMMAND date -u -R -d "${KARUBIN_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE KARUBIN_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file("${_source}/${KARUBIN_APP_ID}.metainfo.xml.in"
               "${_out}/${KARUBIN_APP_ID}.metainfo.xml" @ONLY)
configure_file("${_source}/changelog.in" "${_out}/changelog" @ONLY)
configure_file("${_source}/karubin.6" "${_out}/karubin.6" @ONLY)
configure_file("${_source}/karubin-report.1" "${_out}/karubin-report.1" @ONLY)

# Manual pages and the changelog compressed as Debian wants them: best compression, no name or
# time stamp inside, so the same sources give the same bytes.
set(_made)
foreach(_file karubin.6 karubin-report.1 changelog)
  add_custom_command(
    OUTPUT "${_out}/${_file}.gz"
    COMMAND gzip -9n -c "${_out}/${_file}" > "${_out}/${_file}.gz"
    DEPENDS "${_out}/${_file}"
    VERBATIM)
  list(APPEND _made "${_out}/${_file}.gz")
endforeach()

foreach(_size IN LISTS KARUBIN_ICON_SIZES)
  set(_png "${_out}/icons/${_size}x${_size}/${KARUBIN_APP_ID}.png")
  add_custom_command(
    OUTPUT "${_png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_out}/icons/${_size}x${_size}"
    COMMAND rsvg-convert -w ${_size} -h ${_size} -o "${_png}" "${_source}/${KARUBIN_APP_ID}.svg"
    DEPENDS "${_source}/${KARUBIN_APP_ID}.svg"
    VERBATIM)
  list(APPEND _made "${_png}")
  install(FILES "${_png}" DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${_size}x${_size}/apps
          COMPONENT desktop)
endforeach()
add_custom_target(karubin_package_files DEPENDS ${_made})

install(FILES "${_source}/${KARUBIN_APP_ID}.svg"
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps COMPONENT desktop)
install(FILES "${_source}/${KARUBIN_APP_ID}.desktop"
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT desktop)
install(FILES "${_out}/${KARUBIN_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo COMPONENT desktop)
install(FILES "${_out}/karubin.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT desktop)
install(FILES "${_out}/karubin-report.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT desktop)
install(FILES "${_source}/copyright" "${PROJECT_SOURCE_DIR}/platform/default_font/OFL.txt"
        DESTINATION ${_doc_dir} COMPONENT desktop)
# The version has no Debian revision (this folder is the package's only source), so the package
# is native and its changelog is changelog.gz.
install(FILES "${_out}/changelog.gz" DESTINATION ${_doc_dir} COMPONENT desktop)
install(FILES "${_source}/lintian-overrides" DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME karubin COMPONENT desktop)

# One .deb with both components, named karubin_<version>_<arch>.deb, in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME karubin)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${KARUBIN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Korean proverb quiz for older adults")
set(CPACK_PACKAGE_DESCRIPTION [=[
A calm, large-type quiz game: it shows a Korean proverb and asks for its
figurative meaning among four big answer buttons (later levels also ask
the other way round). 20 levels of 5 questions, no time limit, a short
coloured message after every answer; keyboard, mouse or touch.

Every game played is kept in a per-user session log, and karubin-report
turns that log into a one-page progress report for family and carers.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL game desktop)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# "카루빈 기록 보기" asks the desktop for the documents folder and the browser; without them the
# report goes to the home folder and its path is printed. Reading aloud needs the speech service
# with a Korean voice; the client library comes through the programs' own dependencies, and
# without the service the game plays as ever and its settings screen says why it cannot read.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "xdg-utils, xdg-user-dirs, speech-dispatcher, speech-dispatcher-espeak-ng")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
