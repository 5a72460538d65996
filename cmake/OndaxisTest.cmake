# ondaxis_test(<name> SOURCES <files...> LIBS <targets...>)
# Builds one Qt Test program and registers it with CTest. Every test runs on
# the offscreen platform with its own HOME and XDG folders, so nothing touches
# the user's real settings, documents or runtime sockets.
function(ondaxis_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    ONDAXIS_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    ONDAXIS_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set(home "${PROJECT_BINARY_DIR}/testhome/${name}")
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_RUNTIME_DIR=${home}/run;XDG_DOCUMENTS_DIR=${home}/Documents;LC_ALL=C.UTF-8;ASAN_OPTIONS=detect_leaks=0")
  file(MAKE_DIRECTORY "${home}/run" "${home}/Documents")
  # Qt only uses a runtime folder that is private to the user.
  file(CHMOD "${home}/run" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
