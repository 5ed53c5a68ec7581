# Keys of the local stand-in service (devserver/), generated once per build folder with openssl and never
# committed. Sets TAVIRELO_DEV_KEYS_DIR, TAVIRELO_DEV_KEY_ID and TAVIRELO_DEV_PUBLIC_KEY (base64url) in the
# including scope; the folder also holds ca.pem, server.pem and their keys (devserver/make_dev_keys.sh).
find_program(TAVIRELO_OPENSSL openssl REQUIRED)
set(TAVIRELO_DEV_KEYS_DIR "${CMAKE_BINARY_DIR}/devkeys")
execute_process(COMMAND bash "${CMAKE_SOURCE_DIR}/devserver/make_dev_keys.sh" "${TAVIRELO_DEV_KEYS_DIR}"
                RESULT_VARIABLE tavirelo_dev_keys_result)
if(NOT tavirelo_dev_keys_result EQUAL 0)
  message(FATAL_ERROR "openssl could not generate the stand-in's keys in ${TAVIRELO_DEV_KEYS_DIR}")
endif()
file(READ "${TAVIRELO_DEV_KEYS_DIR}/config-signing.keyid" TAVIRELO_DEV_KEY_ID)
file(READ "${TAVIRELO_DEV_KEYS_DIR}/config-signing.b64url" TAVIRELO_DEV_PUBLIC_KEY)
