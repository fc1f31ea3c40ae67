# The HTTP client and the card host taken from the environment. On Windows the client is
# WinINet, the system's own; elsewhere libcurl, of which only the header is used at build
# time: the library itself is loaded at the first exchange. The URL's parts and the request
# path's check, which WinINet's client needs, know no system and build everywhere.
target_sources(zelvan_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/environment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http.h ${CMAKE_CURRENT_LIST_DIR}/http_url.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_url.h)
if(WIN32)
  target_sources(zelvan_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/http_wininet.cpp)
  target_link_libraries(zelvan_platform PRIVATE wininet)
else()
  find_package(CURL REQUIRED)
  target_sources(zelvan_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/http_curl.cpp)
  target_include_directories(zelvan_platform PRIVATE ${CURL_INCLUDE_DIRS})
  target_link_libraries(zelvan_platform PRIVATE ${CMAKE_DL_LIBS})
endif()
