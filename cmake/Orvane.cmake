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

# orvane_startup_order(<executable> <order file>)
# Links the program with lld, placing the functions named in <order file> (mangled names, one a
# line, as bench/startup/order.sh writes them) first and in that order: what runs from main until
# the first window is idle then lies on few pages, and the rest of the code is never read in.
# Names that no longer exist are skipped without a word, so a stale file costs memory only.
# Where the C library reads them, the relative relocations are packed as well (RELR: 8 bytes for
# many instead of 24 each), which shrinks the table the loader reads at every start. Without
# ld.lld, or in a sanitizer or fuzz build, the program links as every other.
function(orvane_startup_order target order_file)
  if(ORVANE_SANITIZE OR ORVANE_FUZZ OR NOT EXISTS ${order_file})
    return()
  endif()
  find_program(ORVANE_LLD ld.lld)
  if(NOT ORVANE_LLD)
    return()
  endif()
  include(CheckLinkerFlag)
  include(CheckCXXSourceRuns)
  set(_options -fuse-ld=lld -Wl,--symbol-ordering-file=${order_file} -Wl,--no-warn-symbol-ordering)
  check_linker_flag(CXX "${_options}" ORVANE_LLD_ORDER_WORKS)
  if(NOT ORVANE_LLD_ORDER_WORKS)
    return()
  endif()
  target_link_options(${target} PRIVATE ${_options})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order_file})

  # RELR: only when a program so linked (with a relative relocation to pack) starts here.
  file(READ ${CMAKE_SOURCE_DIR}/cmake/relr-dependency.cpp _relr_source)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=lld -Wl,--pack-dyn-relocs=relr)
  check_cxx_source_runs("${_relr_source}
    static int value = 7;
    extern int* const pointer;
    int* const pointer = &value;
    int main() { return *pointer == 7 && orvane_relr_dependency != &value ? 0 : 1; }"
    ORVANE_LLD_RELR_RUNS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(ORVANE_LLD_RELR_RUNS)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/relr-dependency.cpp)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/cmake/relr-dependency.cpp PROPERTIES
      SKIP_PRECOMPILE_HEADERS ON)
    target_link_options(${target} PRIVATE -Wl,--pack-dyn-relocs=relr)
  endif()
endfunction()
