include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# vt_library(name [WINDOWS] SOURCES ... LIBS ...): a static library of one area folder (src/<area>, or a
# sublibrary such as src/link/ui). WINDOWS marks a library that holds windows (and may link
# Qt Widgets); every other library stays free of them, through its links as well (the layering
# check holds it). It publishes only its own folder: its include root in the build
# tree holds one link, <area> -> the folder, so a target finds an area's headers only when it links
# that area's library (the layering check covers what this cannot: sublibrary folders inside an
# area's folder, and header-only use).
function(vt_library name)
  cmake_parse_arguments(A "WINDOWS" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  file(RELATIVE_PATH area ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${area} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${area} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${root})
  set_target_properties(${name} PROPERTIES VT_AREA ${area} VT_WINDOWS ${A_WINDOWS})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# vt_test(name SOURCES ... LIBS ...): a GoogleTest binary; every case runs in its own process
# (and so its own temporary program folder), offscreen.
function(vt_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE vt_testsupport ${A_LIBS})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1"
               TIMEOUT 120)
endfunction()
