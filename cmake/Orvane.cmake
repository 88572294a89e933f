# One precompiled header for every target: the Qt headers are parsed once per build.
add_library(orvane_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_link_libraries(orvane_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Xml Threads::Threads)
target_precompile_headers(orvane_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)

# orvane_library(<name> <folder> DEPS <targets...>)
# A static library of every .cpp below <folder>. The folder's parent "src" is on the include path,
# so headers are included as "model/Session.h", "platform/framework/core/Text.h", ...
function(orvane_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  if(NOT _srcs)
    set(_srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_precompile_headers(${name} REUSE_FROM orvane_pch)
endfunction()

# orvane_test(<name> <folder> DEPS <targets...>)
# One GoogleTest program of every .cpp below tests/<folder>, with the shared Qt test main.
function(orvane_test name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE orvane_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM orvane_test_support)
  # One CTest entry per program: each program runs all its cases in one process, which keeps
  # the run short (starting a sanitized Qt program costs more than most cases).
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1;ORVANE_FIXTURES=${CMAKE_SOURCE_DIR}/../shared/fixtures"
    TIMEOUT 600)
endfunction()
