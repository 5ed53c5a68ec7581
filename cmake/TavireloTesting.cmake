# One line a test: tavirelo_add_test(NAME tst_x LABEL unit SOURCES tst_x.cpp [LIBS ...])
# LABEL is one of unit, view, integration, gui. gui tests run under Xvfb with a real OpenGL (Mesa);
# the others run on the offscreen platform.

set(TAVIRELO_SCREENSHOT_DIR "${CMAKE_BINARY_DIR}/screenshots")
file(MAKE_DIRECTORY "${TAVIRELO_SCREENSHOT_DIR}")

function(_tavirelo_test_environment name label)
  set(env "TAVIRELO_SCREENSHOT_DIR=${TAVIRELO_SCREENSHOT_DIR}" "QT_QPA_FONTDIR=/usr/share/fonts/truetype"
          "QML_IMPORT_PATH=${CMAKE_BINARY_DIR}/qml" "TAVIRELO_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
          "TAVIRELO_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(label STREQUAL "gui")
    list(APPEND env "QT_QPA_PLATFORM=xcb" "LIBGL_ALWAYS_SOFTWARE=1")
  else()
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${label}" ENVIRONMENT "${env}" TIMEOUT 300)
  if(label STREQUAL "gui")
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK xvfb)
  endif()
endfunction()

function(_tavirelo_test_command out label)
  if(label STREQUAL "gui")
    set(${out} "${CMAKE_SOURCE_DIR}/cmake/run_under_xvfb.sh" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# Test executables are all created in tests/ (at the end of its CMakeLists.txt) so that they share one
# source and binary folder, hence identical flags, hence one precompiled header.

# Qt's test library compiles the test's source and build folders into every test, for test data lookups
# that no test here makes. Those absolute paths would tie the compiler cache to the checkout's location, so
# that CI's fresh clone elsewhere would compile every test anew.
get_target_property(tavirelo_qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER tavirelo_qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${tavirelo_qt_test_definitions}")

# tavirelo_add_test(NAME tst_x LABEL unit|integration|gui SOURCES a.cpp [LIBS ...] [ARGS ...] [DEPENDS target...]
#                   [LOCK resource...] [WRAP command...])   LOCK: tests holding one resource run one at a time
#                   (libmpv); WRAP: the program runs under that command (dbus-run-session for a private bus)
function(tavirelo_add_test)
  cmake_parse_arguments(arg "" "NAME;LABEL" "SOURCES;LIBS;ARGS;DEPENDS;LOCK;WRAP" ${ARGN})
  set(srcs "")
  foreach(s IN LISTS arg_SOURCES)
    get_filename_component(abs "${s}" ABSOLUTE)
    list(APPEND srcs "${abs}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TAVIRELO_TESTS "${arg_NAME}")
  set_property(GLOBAL PROPERTY TAVIRELO_TEST_${arg_NAME}_KIND cpp)
  set_property(GLOBAL PROPERTY TAVIRELO_TEST_${arg_NAME}_LABEL "${arg_LABEL}")
  set_property(GLOBAL PROPERTY TAVIRELO_TEST_${arg_NAME}_SOURCES "${srcs}")
  set_property(GLOBAL PROPERTY TAVIRELO_TEST_${arg_NAME}_LIBS "${arg_LIBS}")
  set_property(GLOBAL PROPERTY TAVIRELO_TEST_${arg_NAME}_ARGS "${arg_ARGS}")
  set_property(GLOBAL PROPERTY TAVIRELO_TEST_${arg_NAME}_DEPENDS "${arg_DEPENDS}")
  set_property(GLOBAL PROPERTY TAVIRELO_TEST_${arg_NAME}_LOCK "${arg_LOCK}")
  set_property(GLOBAL PROPERTY TAVIRELO_TEST_${arg_NAME}_WRAP "${arg_WRAP}")
endfunction()

# A Qt Quick Test suite: every tst_*.qml file in DIR, run in one executable against the Tavirelo module.
# tavirelo_add_qml_test(NAME tst_qml_x DIR ${CMAKE_CURRENT_SOURCE_DIR}/qml [LABEL view|gui] [LIBS ...])
function(tavirelo_add_qml_test)
  cmake_parse_arguments(arg "" "NAME;LABEL;DIR" "LIBS" ${ARGN})
  if(NOT arg_LABEL)
    set(arg_LABEL view)
  endif()
  get_filename_component(dir "${arg_DIR}" ABSOLUTE)
  set_property(GLOBAL APPEND PROPERTY TAVIRELO_TESTS "${arg_NAME}")
  set_property(GLOBAL PROPERTY TAVIRELO_TEST_${arg_NAME}_KIND qml)
  set_property(GLOBAL PROPERTY TAVIRELO_TEST_${arg_NAME}_LABEL "${arg_LABEL}")
  set_property(GLOBAL PROPERTY TAVIRELO_TEST_${arg_NAME}_SOURCES "${CMAKE_SOURCE_DIR}/tests/support/qml_test_main.cpp")
  set_property(GLOBAL PROPERTY TAVIRELO_TEST_${arg_NAME}_LIBS "${arg_LIBS}")
  set_property(GLOBAL PROPERTY TAVIRELO_TEST_${arg_NAME}_ARGS "-input;${dir}")
  set_property(GLOBAL PROPERTY TAVIRELO_TEST_${arg_NAME}_DEPENDS "")
endfunction()

# Called once, at the end of tests/CMakeLists.txt. The target tavirelo_headless_tests builds every test that
# runs without a display (all but gui), and what they start: what the sanitizer run needs, without the gui
# tests and the benchmarks.
function(tavirelo_create_tests)
  get_property(names GLOBAL PROPERTY TAVIRELO_TESTS)
  add_custom_target(tavirelo_headless_tests)
  get_property(script_needs GLOBAL PROPERTY TAVIRELO_SCRIPT_TEST_NEEDS)
  if(script_needs)
    add_dependencies(tavirelo_headless_tests ${script_needs})
  endif()
  foreach(name IN LISTS names)
    foreach(field LABEL SOURCES LIBS ARGS DEPENDS LOCK WRAP)
      get_property(${field} GLOBAL PROPERTY TAVIRELO_TEST_${name}_${field})
    endforeach()
    qt_add_executable(${name} ${SOURCES})
    target_link_libraries(${name} PRIVATE tavirelo_test_support ${LIBS})
    target_precompile_headers(${name} REUSE_FROM tavirelo_test_pch)
    if(DEPENDS)
      add_dependencies(${name} ${DEPENDS})
    endif()
    if(LABEL STREQUAL "integration")  # they start the local stand-in service
      add_dependencies(${name} tavirelo-devserver)
    endif()
    if(LABEL STREQUAL "gui")
      target_link_libraries(${name} PRIVATE tavirelo_gui_test_support)
    else()
      add_dependencies(tavirelo_headless_tests ${name})
    endif()
    _tavirelo_test_command(wrapper ${LABEL})
    add_test(NAME ${name} COMMAND ${wrapper} ${WRAP} $<TARGET_FILE:${name}> ${ARGS})
    _tavirelo_test_environment(${name} ${LABEL})
    if(LOCK)
      set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK ${LOCK})
    endif()
  endforeach()
endfunction()

# A test that is a script (shell or perl) run as it stands, for the repository's own scripts and source
# rules. tavirelo_add_script_test(NAME tst_x LABEL unit COMMAND script.sh [args...] [NEEDS target...]): NEEDS
# names the targets the script runs, which the headless tests' target then builds too.
function(tavirelo_add_script_test)
  cmake_parse_arguments(arg "" "NAME;LABEL" "COMMAND;NEEDS" ${ARGN})
  add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND})
  _tavirelo_test_environment(${arg_NAME} ${arg_LABEL})
  if(arg_NEEDS AND NOT arg_LABEL STREQUAL "gui")
    set_property(GLOBAL APPEND PROPERTY TAVIRELO_SCRIPT_TEST_NEEDS ${arg_NEEDS})
  endif()
endfunction()

# Pure Win32 files, built with mingw-w64 (warnings are errors) into a console program and run under wine
# (label win). With QT, the files join Qt to Win32 windows: the program links Qt for Windows (Core and Gui,
# cross-built by scripts/setup), whose libraries wine finds through WINEPATH.
# tavirelo_add_win_test(NAME win_x [QT] SOURCES a.cpp tst_a.cpp [LIBS user32 ...] [RESOURCES a.rc ...])
find_program(TAVIRELO_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(TAVIRELO_MINGW_WINDRES x86_64-w64-mingw32-windres)
find_program(TAVIRELO_WINE wine)
# scripts/setup builds it once per machine into the user's cache, for every checkout.
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(tavirelo_user_cache "$ENV{XDG_CACHE_HOME}")
else()
  set(tavirelo_user_cache "$ENV{HOME}/.cache")
endif()
set(TAVIRELO_QT_WINDOWS_DIR "${tavirelo_user_cache}/tavirelo/qt-windows-${Qt6_VERSION}" CACHE PATH
    "Qt for Windows, built by scripts/setup")
function(tavirelo_add_win_test)
  cmake_parse_arguments(arg "QT" "NAME" "SOURCES;LIBS;RESOURCES" ${ARGN})
  if(NOT TAVIRELO_BUILD_WIN_TESTS OR NOT TAVIRELO_MINGW_CXX OR NOT TAVIRELO_WINE)
    message(STATUS "win test ${arg_NAME} skipped: mingw-w64 or wine missing")
    return()
  endif()
  set(toolchain_flags -static)
  set(lib_dirs "")
  set(environment "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")
  if(arg_QT)
    set(qt "${TAVIRELO_QT_WINDOWS_DIR}")
    if(NOT EXISTS "${qt}/lib/libQt6Gui.a")
      message(STATUS "win test ${arg_NAME} skipped: Qt for Windows missing (scripts/setup builds it)")
      return()
    endif()
    set(toolchain_flags -isystem "${qt}/include" -isystem "${qt}/include/QtCore" -isystem "${qt}/include/QtGui")
    set(lib_dirs "-L${qt}/lib")
    list(APPEND arg_LIBS Qt6Gui Qt6Core)
    string(REPLACE "/" "\\" qt_bin "Z:${qt}/bin")
    string(APPEND environment ";WINEPATH=${qt_bin}")
  endif()
  set(exe "${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.exe")
  set(srcs "")
  foreach(s IN LISTS arg_SOURCES)
    get_filename_component(abs "${s}" ABSOLUTE)
    list(APPEND srcs "${abs}")
  endforeach()
  foreach(rc IN LISTS arg_RESOURCES)
    get_filename_component(rc_name "${rc}" NAME_WE)
    set(rc_object "${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}_${rc_name}_rc.o")
    add_custom_command(OUTPUT "${rc_object}"
      COMMAND "${TAVIRELO_MINGW_WINDRES}" "${rc}" -O coff -o "${rc_object}"
      DEPENDS "${rc}" COMMENT "windres: ${rc_name}.rc" VERBATIM)
    list(APPEND srcs "${rc_object}")
  endforeach()
  set(libs "")
  foreach(l IN LISTS arg_LIBS)
    list(APPEND libs "-l${l}")
  endforeach()
  add_custom_command(OUTPUT "${exe}"
    COMMAND "${TAVIRELO_MINGW_CXX}" -std=c++20 -O1 -Wall -Wextra -Werror ${toolchain_flags}
            -municode -DUNICODE -D_UNICODE
            -I "${CMAKE_SOURCE_DIR}/src" -I "${CMAKE_SOURCE_DIR}/tests/support" ${srcs} -o "${exe}" ${lib_dirs} ${libs}
    DEPENDS ${srcs} "${CMAKE_SOURCE_DIR}/tests/support/win_test.h"
    COMMENT "mingw-w64: ${arg_NAME}.exe" VERBATIM)
  add_custom_target(${arg_NAME} ALL DEPENDS "${exe}")
  add_test(NAME ${arg_NAME} COMMAND "${CMAKE_SOURCE_DIR}/cmake/run_under_wine.sh" "${exe}")
  set_tests_properties(${arg_NAME} PROPERTIES LABELS win RESOURCE_LOCK "wine;xvfb" TIMEOUT 300
    ENVIRONMENT "${environment}")
endfunction()
