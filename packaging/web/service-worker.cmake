# Writes the page's service worker into the installed page's folder, with every file at the
# folder's top (the page, the loader, the program, the manifest, the icons) and its SHA-256;
# the licence texts in the folders below stay on the network. The cache's name is the hash
# of that list, so that any changed file makes a new version of the page.
#   cmake -DPOCKEN_SITE=<folder> -P service-worker.cmake
# The install runs it with the installed folder; anything that rewrites a file of the page
# afterwards runs it again.
cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${POCKEN_SITE}")
  message(FATAL_ERROR "service-worker.cmake: no folder POCKEN_SITE (${POCKEN_SITE})")
endif()

# A relative folder, as `cmake --install --prefix build-wasm/site` gives it, is one below
# the current folder; file(GLOB) would find nothing in it.
file(REAL_PATH "${POCKEN_SITE}" POCKEN_SITE BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
file(GLOB names LIST_DIRECTORIES false RELATIVE "${POCKEN_SITE}" "${POCKEN_SITE}/*")
list(REMOVE_ITEM names service-worker.js)
list(SORT names)
if(NOT "index.html" IN_LIST names)
  message(FATAL_ERROR "service-worker.cmake: no page in ${POCKEN_SITE}")
endif()
set(entries "")
set(listing "")
foreach(name IN LISTS names)
  file(SHA256 "${POCKEN_SITE}/${name}" sha256)
  string(APPEND entries "\n  ['${name}', '${sha256}'],")
  string(APPEND listing "${name} ${sha256}\n")
endforeach()
set(POCKEN_WEB_FILES "[${entries}\n]")
string(SHA256 POCKEN_WEB_VERSION "${listing}")
string(SUBSTRING "${POCKEN_WEB_VERSION}" 0 16 POCKEN_WEB_VERSION)
configure_file("${CMAKE_CURRENT_LIST_DIR}/service-worker.js.in" "${POCKEN_SITE}/service-worker.js"
               @ONLY)
