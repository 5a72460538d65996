# ondaxis_test(<name> SOURCES <files...> LIBS <targets...>)
# Builds one Qt Test program and registers it with CTest. Every test runs on
# the offscreen platform with its own HOME and XDG folders, so nothing touches
# the user's real settings, documents or runtime sockets. The locale comes
# from the environment: the test command runs the suite under a French and
# under a C locale. The interface's language does not: LANGUAGE=fr, which
# the program reads before LC_ALL, keeps the programs the tests start in
# French under LC_ALL=C.UTF-8 as well (the tests of the English interface
# choose their language themselves).
function(ondaxis_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  # Shared test helpers: #include "support/...".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    ONDAXIS_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    ONDAXIS_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set(home "${PROJECT_BINARY_DIR}/testhome/${name}")
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANGUAGE=fr;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_RUNTIME_DIR=${home}/run;XDG_DOCUMENTS_DIR=${home}/Documents;ASAN_OPTIONS=detect_leaks=0")
  file(MAKE_DIRECTORY "${home}/run" "${home}/Documents")
  # Qt only uses a runtime folder that is private to the user.
  file(CHMOD "${home}/run" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# ondaxis_tests_instrument(<prefix>)
# One test program, <prefix>_test_<x>, per test_<x>.cpp file of the calling
# folder, on the instrument libraries; the simulated oscilloscope plays the
# instrument in some of them, and some run its server, tds-sim, as a process.
function(ondaxis_tests_instrument prefixe)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    ondaxis_test(${prefixe}_${name} SOURCES ${src}
                 LIBS ondaxis_instrument ondaxis_sim Qt6::Network)
    if(TARGET tds-sim)
      add_dependencies(${prefixe}_${name} tds-sim)
      target_compile_definitions(${prefixe}_${name} PRIVATE
        ONDAXIS_TDS_SIM="$<TARGET_FILE:tds-sim>")
    endif()
  endforeach()
endfunction()
