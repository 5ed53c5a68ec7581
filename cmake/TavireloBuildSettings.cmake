# Build-time settings of the application module: where the service lives and what it trusts. The defaults
# point at the local stand-in service (devserver/) on its demo ports, with the keys this build folder
# generated for it; a real deployment sets its own values without code changes. Included once, by
# src/core/env, which declares them to C++ (build_settings.h) and compiles their values from the generated
# tavirelo_build_settings.cpp.
include(TavireloDevKeys)
include(TavireloOrigins)
set(TAVIRELO_API_ORIGIN "https://127.0.0.1:47443" CACHE STRING
    "Built-in https origin of the service API")
set(TAVIRELO_REALTIME_ORIGIN "ws://127.0.0.1:47081" CACHE STRING
    "Origin of the realtime service (wss, or ws with an API origin on this machine); empty: the service's host for the configuration's cluster")
tavirelo_check_realtime_origin("${TAVIRELO_API_ORIGIN}" "${TAVIRELO_REALTIME_ORIGIN}")
set(TAVIRELO_STATIC_CONFIG_URLS
    "https://127.0.0.2:47443/config/config.signed.json,https://127.0.0.1:47443/config/config.signed.json"
    CACHE STRING "Static sources of the signed configuration, comma-separated")
set(TAVIRELO_BOOTSTRAP_FALLBACK_API_BASES "" CACHE STRING
    "API bases tried for the configuration after the built-in origin, comma-separated")
set(TAVIRELO_CONFIG_KEYS "${TAVIRELO_DEV_KEY_ID}:${TAVIRELO_DEV_PUBLIC_KEY}" CACHE STRING
    "Ed25519 keys that may sign the configuration: keyId:base64urlPublicKey, comma-separated")
set(TAVIRELO_CHECKOUT_HOST "127.0.0.1:47443" CACHE STRING
    "Host of the payment gateway's checkout pages, with :port when not 443; its sub-domains are allowed too")
set(TAVIRELO_FREE_HD_EMBED_HOSTS "kho-hoat-hinh.example,trinh-phat-hoat-hinh.example" CACHE STRING
    "The free catalogue's outside source: its own site and its web player's host, comma-separated")
set(TAVIRELO_FREE_HD_SOURCE_NAME "Kho Hoạt Hình" CACHE STRING
    "The free catalogue's outside source as the pages name it")
set(TAVIRELO_RESOLVER_PROBE_HOST "dns.google" CACHE STRING
    "Host name of a public DNS resolver: resolved when the platform reports no network, after the service's own host")
set(TAVIRELO_PINNED_ROOTS "${TAVIRELO_DEV_KEYS_DIR}/ca.pem" CACHE FILEPATH
    "PEM file of the root certificates that certificate pinning trusts; embedded at build")

if(NOT EXISTS "${TAVIRELO_PINNED_ROOTS}")
  message(FATAL_ERROR "TAVIRELO_PINNED_ROOTS: no file ${TAVIRELO_PINNED_ROOTS}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TAVIRELO_PINNED_ROOTS}")
file(READ "${TAVIRELO_PINNED_ROOTS}" TAVIRELO_PINNED_ROOTS_PEM)
set(TAVIRELO_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/tavirelo_build_settings.cpp.in"
               "${TAVIRELO_GENERATED_DIR}/tavirelo_build_settings.cpp" @ONLY)
