# SPDX-License-Identifier: GPL-3.0-or-later
# zm_add_qtest(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [TIMEOUT <s>] [ENV <k=v...>])
# One Qt Test executable registered with CTest, run on the offscreen platform
# with its own XDG folders so no test touches the user's files, and in
# Russian (a C locale), the language the texts are written in.
function(zm_add_qtest name)
  cmake_parse_arguments(ZT "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ZT_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ZT_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    ZM_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    ZM_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ZT_LABELS)
    set(ZT_LABELS unit)
  endif()
  if(NOT ZT_TIMEOUT)
    set(ZT_TIMEOUT 120)
  endif()
  set(_home ${CMAKE_CURRENT_BINARY_DIR}/${name}.home)
  set_tests_properties(${name} PROPERTIES
    LABELS "${ZT_LABELS}"
    TIMEOUT ${ZT_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=;LC_MESSAGES=;XDG_CONFIG_HOME=${_home}/config;XDG_DATA_HOME=${_home}/data;XDG_RUNTIME_DIR=${_home}/run;${ZT_ENV}")
  file(MAKE_DIRECTORY ${_home}/config ${_home}/data ${_home}/run)
  file(CHMOD ${_home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
