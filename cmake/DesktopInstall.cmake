# `cmake --install` lays Vistrola out as a desktop program: the executable in bin/, and under
# share/ its desktop entry, its icon (drawn as SVG, with a 256-pixel PNG), the MIME type of its
# canvas files and its AppStream metainfo, all named after the one application id.
include(GNUInstallDirs)
set(VISTROLA_APP_ID app.vistrola.Vistrola)
set(resources ${PROJECT_SOURCE_DIR}/resources)

install(TARGETS vistrola RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${resources}/desktop/${VISTROLA_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${resources}/icons/${VISTROLA_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${resources}/icons/${VISTROLA_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${resources}/desktop/${VISTROLA_APP_ID}.mime.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${VISTROLA_APP_ID}.xml)
configure_file(${resources}/desktop/${VISTROLA_APP_ID}.metainfo.xml.in
    ${PROJECT_BINARY_DIR}/${VISTROLA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${VISTROLA_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
