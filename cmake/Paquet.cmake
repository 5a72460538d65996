# What the Debian package installs besides the programs (their own folders
# install them), and the package itself: cpack -G DEB in the build tree.
include(GNUInstallDirs)

set(doc ${CMAKE_INSTALL_DATADIR}/doc/ondaxis)

# Manual pages and the changelog (of a native package: the version is the
# project's own), compressed as Debian wants them
# (gzip -9n: no name, no time stamp, the same bytes on every build).
# The English pages are the default ones (man1), the French pages go where
# man looks under a French locale (fr/man1).
set(comprimes)
foreach(source contrib/man/ondaxis.1 contrib/man/en/ondaxis.1 contrib/man/tds-sim.1
               contrib/man/en/tds-sim.1 contrib/debian/changelog)
  get_filename_component(nom ${source} NAME)
  get_filename_component(dossier ${source} DIRECTORY)
  get_filename_component(dossier ${dossier} NAME)
  if(dossier STREQUAL "en")
    set(cible ${PROJECT_BINARY_DIR}/paquet/en/${nom}.gz)
  else()
    set(cible ${PROJECT_BINARY_DIR}/paquet/${nom}.gz)
  endif()
  get_filename_component(sortie ${cible} DIRECTORY)
  add_custom_command(OUTPUT ${cible}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${sortie}
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/${source} > ${cible}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND comprimes ${cible})
endforeach()
add_custom_target(paquet_fichiers ALL DEPENDS ${comprimes})

install(FILES ${PROJECT_BINARY_DIR}/paquet/en/ondaxis.1.gz ${PROJECT_BINARY_DIR}/paquet/en/tds-sim.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/paquet/ondaxis.1.gz ${PROJECT_BINARY_DIR}/paquet/tds-sim.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man1)
install(FILES ${PROJECT_BINARY_DIR}/paquet/changelog.gz
              ${PROJECT_SOURCE_DIR}/contrib/debian/copyright
              ${PROJECT_SOURCE_DIR}/contrib/Ondaxis.ini
        DESTINATION ${doc})
install(FILES ${PROJECT_SOURCE_DIR}/contrib/fr.ondaxis.Ondaxis.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/contrib/icons/hicolor/scalable/apps/ondaxis.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# udev reads its packaged rules from /usr/lib/udev/rules.d, whatever the
# architecture's library folder.
install(FILES ${PROJECT_SOURCE_DIR}/contrib/udev/70-ondaxis-tektronix-uaccess.rules
              ${PROJECT_SOURCE_DIR}/contrib/udev/70-ondaxis-tektronix-plugdev.rules
        DESTINATION lib/udev/rules.d)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ondaxis)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Les développeurs d'Ondaxis <contact@ondaxis.fr>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.ondaxis.fr)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs in French: Debian's translations of Qt (the program's
# English is embedded in it).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# CPack indents the lines after the first itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "acquisition from Tektronix TDS oscilloscopes for Kurvanta
Ondaxis reads the curves and automatic measurements of two-channel
Tektronix TDS oscilloscopes over USB (USBTMC) or the network, records
multimeter series and Bode diagrams point by point, and hands the data to
the analysis program Kurvanta as files, tab text or through the clipboard.
.
The package also holds tds-sim, a simulated oscilloscope served as a raw
SCPI socket, and udev rules giving the local user access to the scopes.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/contrib/debian/postinst ${PROJECT_SOURCE_DIR}/contrib/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
