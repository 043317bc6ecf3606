# Writes the service worker of a browser build: the SHA-256 of every file it keeps, which its
# install checks each file against, and its cache named after the build's version, a digest of
# those, so any changed file makes a new version.
#
#   cmake -DAPP_DIR=build/web/app -P web/stamp_build.cmake
#
# APP_DIR holds the built files (web/app_files.cmake names them and those kept); service_worker.js is written
# there, and only rewritten when the version changes.
cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/app_files.cmake")
if(NOT DEFINED APP_DIR)
  message(FATAL_ERROR "stamp_build.cmake: pass -DAPP_DIR=<the folder of the built browser game>")
endif()

set(digests "")
set(entries "")
foreach(file IN LISTS TAVLON_WEB_KEPT_FILES)
  if(NOT EXISTS "${APP_DIR}/${file}")
    message(FATAL_ERROR "stamp_build.cmake: ${APP_DIR}/${file} is missing; build the tavlon_web target first")
  endif()
  file(SHA256 "${APP_DIR}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
  list(APPEND entries "\"${file}\": \"${digest}\"")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 TAVLON_BUILD_VERSION)
list(JOIN entries ",\n  " TAVLON_APP_DIGESTS)
set(TAVLON_APP_DIGESTS "\n  ${TAVLON_APP_DIGESTS},\n")
# configure_file leaves the file alone when its text is unchanged.
configure_file("${CMAKE_CURRENT_LIST_DIR}/service_worker.js" "${APP_DIR}/service_worker.js" @ONLY)
