# The HTTP client on libcurl, and the card host taken from the environment. Only libcurl's
# header is used at build time: the library itself is loaded at the first exchange.
find_package(CURL REQUIRED)
target_sources(zelvan_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/http_curl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/environment.cpp
)
target_include_directories(zelvan_platform PRIVATE ${CURL_INCLUDE_DIRS})
target_link_libraries(zelvan_platform PRIVATE ${CMAKE_DL_LIBS})
