# Dumps the resources of a cross-built executable with windres and checks the icon group 101, the version
# resource and the manifest. cmake -DWINDRES=... -DEXE=... -DVERSION=1.0.59+60 -P check_win_resources.cmake
execute_process(COMMAND "${WINDRES}" -i "${EXE}" -O rc OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "windres could not read ${EXE}")
endif()
set(expected
  "101 14 /* RT_GROUP_ICON */"
  "VALUE \"FileVersion\", \"${VERSION}\""
  "VALUE \"ProductVersion\", \"${VERSION}\""
  "VALUE \"FileDescription\", \"TAVIRELO\""
  "VALUE \"ProductName\", \"TAVIRELO\""
  "VALUE \"Translation\", 0x409, 1252"
  "1 24 /* RT_MANIFEST */"
  "level=\"\"asInvoker\"\" uiAccess=\"\"false\"\""
  "PerMonitorV2"
  "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a")
foreach(text IN LISTS expected)
  string(FIND "${dump}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "resource dump of ${EXE} lacks: ${text}")
  endif()
endforeach()
string(REGEX MATCHALL "[0-9]+ 3 /\\* RT_ICON \\*/" icons "${dump}")
list(LENGTH icons icon_count)
if(NOT icon_count EQUAL 10)
  message(FATAL_ERROR "expected 10 icon images, found ${icon_count}")
endif()
message(STATUS "resources of ${EXE}: icon, version ${VERSION}, manifest")
