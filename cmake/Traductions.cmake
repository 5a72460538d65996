# The interface's translations: translations/ondaxis_<lang>.ts, the source
# kept in the tree, compiled by Qt's lrelease (Debian: qt6-l10n-tools) and
# embedded in the program. A text with no translation fails the build.
#
#   ninja traductions_maj   re-reads the sources (lupdate) into the .ts files
#
# Used with -P by the build: LRELEASE, TS and QM given; by the test
# traductions_completes: LUPDATE, SOURCES, TS and COPIE given, the sources
# read again into a copy of the .ts, which must have no new text.
if(CMAKE_SCRIPT_MODE_FILE AND LUPDATE)
  file(COPY_FILE ${TS} ${COPIE})
  execute_process(COMMAND ${LUPDATE} -silent -locations none -no-obsolete -extensions cpp,h
                          -source-language fr ${SOURCES} -ts ${COPIE} RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${SOURCES}")
  endif()
  file(READ ${COPIE} contenu)
  string(REGEX MATCHALL "<source>[^<]*</source>[ \n\t]*<translation type=\"unfinished\"" manquants "${contenu}")
  list(LENGTH manquants n)
  if(n GREATER 0)
    string(REGEX REPLACE "<translation type=\"unfinished\"" "" manquants "${manquants}")
    string(REGEX REPLACE "</?source>" "" manquants "${manquants}")
    message(FATAL_ERROR "${n} text(s) of the sources missing from ${TS} "
                        "(cmake --build <build> --target traductions_maj, then translate them): ${manquants}")
  endif()
  message(STATUS "${TS}: every text of the sources is translated")
  return()
endif()
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ ${TS} contenu)
  string(REGEX MATCHALL "<source>[^<]*</source>[ \n\t]*<translation type=\"unfinished\"" manquants "${contenu}")
  list(LENGTH manquants n)
  if(n GREATER 0)
    string(REGEX REPLACE "<translation type=\"unfinished\"" "" manquants "${manquants}")
    string(REGEX REPLACE "</?source>" "" manquants "${manquants}")
    message(FATAL_ERROR "${TS}: ${n} text(s) without translation: ${manquants}")
  endif()
  execute_process(COMMAND ${LRELEASE} -silent ${TS} -qm ${QM} RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "lrelease failed on ${TS}")
  endif()
  return()
endif()

set(ONDAXIS_LANGUES en)
get_target_property(ondaxis_qmake Qt6::qmake IMPORTED_LOCATION)
get_filename_component(ondaxis_qt_bin "${ondaxis_qmake}" DIRECTORY)
find_program(ONDAXIS_LRELEASE lrelease HINTS ${ondaxis_qt_bin} /usr/lib/qt6/bin NO_DEFAULT_PATH)
find_program(ONDAXIS_LUPDATE lupdate HINTS ${ondaxis_qt_bin} /usr/lib/qt6/bin NO_DEFAULT_PATH)
if(NOT ONDAXIS_LRELEASE OR NOT ONDAXIS_LUPDATE)
  message(FATAL_ERROR "lrelease and lupdate of Qt 6 not found (Debian: qt6-l10n-tools)")
endif()

# Adds the compiled translations to `cible`'s resources, under
# :/translations/.
function(ondaxis_traductions cible)
  set(qms)
  foreach(langue ${ONDAXIS_LANGUES})
    set(ts ${PROJECT_SOURCE_DIR}/translations/ondaxis_${langue}.ts)
    set(qm ${PROJECT_BINARY_DIR}/translations/ondaxis_${langue}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/translations
      COMMAND ${CMAKE_COMMAND} -DLRELEASE=${ONDAXIS_LRELEASE} -DTS=${ts} -DQM=${qm}
              -P ${PROJECT_SOURCE_DIR}/cmake/Traductions.cmake
      DEPENDS ${ts} ${PROJECT_SOURCE_DIR}/cmake/Traductions.cmake VERBATIM)
    list(APPEND qms ${qm})
  endforeach()
  qt_add_resources(${cible} traductions PREFIX /translations BASE ${PROJECT_BINARY_DIR}/translations
                   FILES ${qms})
endfunction()

set(ts_tous)
foreach(langue ${ONDAXIS_LANGUES})
  list(APPEND ts_tous ${PROJECT_SOURCE_DIR}/translations/ondaxis_${langue}.ts)
endforeach()
# A text written in the sources but not yet in a .ts fails this test.
if(ONDAXIS_TESTS)
  foreach(langue ${ONDAXIS_LANGUES})
    add_test(NAME traductions_completes_${langue}
      COMMAND ${CMAKE_COMMAND} -DLUPDATE=${ONDAXIS_LUPDATE} -DSOURCES=${PROJECT_SOURCE_DIR}/src
              -DTS=${PROJECT_SOURCE_DIR}/translations/ondaxis_${langue}.ts
              -DCOPIE=${PROJECT_BINARY_DIR}/translations/verification_${langue}.ts
              -P ${PROJECT_SOURCE_DIR}/cmake/Traductions.cmake)
  endforeach()
endif()

# Locations left out: the files stay the same when code only moves.
add_custom_target(traductions_maj
  COMMAND ${ONDAXIS_LUPDATE} -locations none -no-obsolete -extensions cpp,h -source-language fr
          ${PROJECT_SOURCE_DIR}/src -ts ${ts_tous}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
