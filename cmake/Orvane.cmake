# One precompiled header for every target: the Qt headers are parsed once per build.
add_library(orvane_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_link_libraries(orvane_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Xml Threads::Threads)
target_precompile_headers(orvane_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)

# The sources below <folder>, without the subfolders named in EXCLUDE (layers of their own).
function(orvane_sources out folder)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  foreach(_sub IN LISTS ARG_EXCLUDE)
    list(FILTER _srcs EXCLUDE REGEX "^${folder}/${_sub}/")
  endforeach()
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

# orvane_library(<name> <folder> [EXCLUDE <subfolders...>] DEPS <targets...>)
# A static library of every .cpp below <folder>. The folder's parent "src" is on the include path,
# so headers are included as "model/Session.h", "platform/framework/core/Text.h", ...
function(orvane_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  orvane_sources(_srcs ${CMAKE_SOURCE_DIR}/${folder} EXCLUDE ${ARG_EXCLUDE})
  if(NOT _srcs)
    message(FATAL_ERROR "${name}: no sources in ${folder}")
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_precompile_headers(${name} REUSE_FROM orvane_pch)
endfunction()

# orvane_check_layers(<libraries from the lowest to the highest>)
# Fails the configuration when a library links one of ours that is not below it: the layers
# then have a direction and no cycle can come back unnoticed.
function(orvane_check_layers)
  set(_order ${ARGN})
  foreach(_lib IN LISTS _order)
    list(FIND _order ${_lib} _rank)
    get_target_property(_deps ${_lib} LINK_LIBRARIES)
    get_target_property(_ideps ${_lib} INTERFACE_LINK_LIBRARIES)
    foreach(_dep IN LISTS _deps _ideps)
      if(NOT _dep MATCHES "^orvane_")
        continue()
      endif()
      list(FIND _order ${_dep} _dep_rank)
      if(_dep_rank EQUAL -1)
        message(FATAL_ERROR "${_lib} links ${_dep}, which has no place in the layer order")
      elseif(NOT _dep_rank LESS _rank)
        message(FATAL_ERROR "${_lib} links ${_dep}, which is not below it in the layer order")
      endif()
    endforeach()
  endforeach()
endfunction()

# orvane_test(<name> <folder> [EXCLUDE <subfolders...>] DEPS <targets...>)
# One GoogleTest program of every .cpp below tests/<folder>, with the shared Qt test main.
function(orvane_test name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  orvane_sources(_srcs ${CMAKE_SOURCE_DIR}/tests/${folder} EXCLUDE ${ARG_EXCLUDE})
  list(FILTER _srcs INCLUDE REGEX "\\.cpp$")
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE orvane_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM orvane_test_support)
  # One CTest entry per program: each program runs all its cases in one process, which keeps
  # the run short (starting a sanitized Qt program costs more than most cases).
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  # Leaks are checked; tests/lsan.supp names the system libraries whose own leaks are not ours.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1;ORVANE_FIXTURES=${CMAKE_SOURCE_DIR}/../shared/fixtures"
    TIMEOUT 600)
endfunction()
