# Rules on the build's service origins, kept apart from TavireloBuildSettings.cmake so that a test runs them
# with `cmake -P` (tests/cmake/tst_realtime_origin_rule.sh).

# Sets `out` to whether the origin's host is this machine: localhost, 127.0.0.0/8 or [::1].
function(tavirelo_origin_is_loopback origin out)
  string(TOLOWER "${origin}" origin)
  set(loopback FALSE)
  if(origin MATCHES "^[a-z][a-z0-9+.-]*://([^/@]*@)?(\\[[^]/]*\\]|[^/:?#]*)")
    set(host "${CMAKE_MATCH_2}")
    if(host STREQUAL "localhost" OR host STREQUAL "[::1]" OR host MATCHES "^127\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
      set(loopback TRUE)
    endif()
  endif()
  set(${out} ${loopback} PARENT_SCOPE)
endfunction()

# A cleartext realtime origin (ws://) serves only a build whose API is on this machine (the local stand-in):
# anywhere else the viewer's channel, its signature and its events would cross the network unencrypted.
function(tavirelo_check_realtime_origin api_origin realtime_origin)
  string(TOLOWER "${realtime_origin}" realtime)
  if(NOT realtime MATCHES "^ws://")
    return()
  endif()
  tavirelo_origin_is_loopback("${api_origin}" api_on_this_machine)
  if(NOT api_on_this_machine)
    message(FATAL_ERROR "TAVIRELO_REALTIME_ORIGIN \"${realtime_origin}\" is cleartext while TAVIRELO_API_ORIGIN "
                        "\"${api_origin}\" is not on this machine: give a wss:// origin, or an empty one for the "
                        "service's own host.")
  endif()
endfunction()
