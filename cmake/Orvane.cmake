# Two precompiled headers, each parsed once per build: one for the libraries and tests that link
# Qt Core only (CORE in orvane_library and orvane_test), one with the widgets for the others.
add_library(orvane_pch_core STATIC ${CMAKE_CURRENT_LIST_DIR}/empty.cpp)
target_link_libraries(orvane_pch_core PUBLIC Qt6::Core Threads::Threads)
target_precompile_headers(orvane_pch_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pch_core.h)
add_library(orvane_pch_widgets STATIC ${CMAKE_CURRENT_LIST_DIR}/empty.cpp)
target_link_libraries(orvane_pch_widgets PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Threads::Threads)
target_precompile_headers(orvane_pch_widgets PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pch_widgets.h)

# The sources below <folder> (each library and each test program has a folder of its own).
function(orvane_sources out folder)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

# orvane_library(<name> <folder> [CORE] DEPS <targets...>)
# A static library of every .cpp below <folder>. The folder's parent "src" is on the include path,
# so headers are included as "model/Session.h", "framework_base/Text.h", ...
# CORE: the library links Qt Core (and Qt Xml) only, and takes the Core precompiled header.
# Each library's folder is recorded (ORVANE_LIBRARY_FOLDERS) for orvane_check_includes: this
# call is the one place that knows which folder is which library.
function(orvane_library name folder)
  cmake_parse_arguments(ARG "CORE" "" "DEPS" ${ARGN})
  orvane_sources(_srcs ${CMAKE_SOURCE_DIR}/${folder})
  if(NOT _srcs)
    message(FATAL_ERROR "${name}: no sources in ${folder}")
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_CORE)
    target_precompile_headers(${name} REUSE_FROM orvane_pch_core)
  else()
    target_precompile_headers(${name} REUSE_FROM orvane_pch_widgets)
  endif()
  set_property(GLOBAL APPEND PROPERTY ORVANE_LIBRARY_FOLDERS "${folder}=${name}")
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

# The targets a target links, directly or through the libraries it links (ours and imported
# ones), each once, with the chain it came by ("a -> b -> c") in <out>_via_<C identifier>.
function(orvane_link_closure out target)
  set(_seen "")
  set(_queue ${target})
  string(MAKE_C_IDENTIFIER "${target}" _id)
  set(_via_${_id} "${target}")
  while(_queue)
    list(POP_FRONT _queue _t)
    string(MAKE_C_IDENTIFIER "${_t}" _tid)
    get_target_property(_imported ${_t} IMPORTED)
    set(_deps "")
    if(NOT _imported)
      get_target_property(_own ${_t} LINK_LIBRARIES)
      if(_own)
        list(APPEND _deps ${_own})
      endif()
    endif()
    get_target_property(_iface ${_t} INTERFACE_LINK_LIBRARIES)
    if(_iface)
      list(APPEND _deps ${_iface})
    endif()
    foreach(_dep IN LISTS _deps)
      # $<LINK_ONLY:x> still links x; other generator expressions name no target of ours.
      if(_dep MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
        set(_dep "${CMAKE_MATCH_1}")
      elseif(_dep MATCHES "^\\$<")
        continue()
      endif()
      if(NOT TARGET ${_dep})
        continue()
      endif()
      get_target_property(_alias ${_dep} ALIASED_TARGET)
      if(_alias)
        set(_dep ${_alias})
      endif()
      if(_dep IN_LIST _seen OR _dep STREQUAL target)
        continue()
      endif()
      list(APPEND _seen ${_dep})
      list(APPEND _queue ${_dep})
      string(MAKE_C_IDENTIFIER "${_dep}" _did)
      set(_via_${_did} "${_via_${_tid}} -> ${_dep}")
      set(${out}_via_${_did} "${_via_${_did}}" PARENT_SCOPE)
    endforeach()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# orvane_check_core_only(<targets...>)
# Fails the configuration when one of the targets links a Qt module other than Core and Xml
# (Gui, Widgets, Network, Test, ...), directly or through any library it links.
# These are the engine's libraries and their test programs: they never draw, so they must not
# be able to.
function(orvane_check_core_only)
  set(_problems "")
  foreach(_target IN LISTS ARGN)
    if(NOT TARGET ${_target})
      message(FATAL_ERROR "orvane_check_core_only: there is no target ${_target}")
    endif()
    orvane_link_closure(_closure ${_target})
    foreach(_dep IN LISTS _closure)
      # Qt's own build targets (Platform, GlobalConfig, ...) are no modules; the private parts
      # of Core and Xml are theirs.
      if(_dep MATCHES "^Qt6?::(.+)$" AND NOT CMAKE_MATCH_1 MATCHES
         "^(Core|CorePrivate|Xml|XmlPrivate|Platform|GlobalConfig|PlatformCommonInternal|PlatformModuleInternal|PlatformToolInternal)$")
        string(MAKE_C_IDENTIFIER "${_dep}" _did)
        list(APPEND _problems "  ${_target} links ${_dep}: ${_closure_via_${_did}}")
      endif()
    endforeach()
  endforeach()
  if(_problems)
    list(JOIN _problems "\n" _text)
    message(FATAL_ERROR "Qt modules other than Core and Xml in targets that must link Qt Core only:\n${_text}\n")
  endif()
endfunction()

# orvane_check_includes(<targets...>)
# Fails the configuration when a source of one of the targets includes a header of one of our
# libraries ("<folder>/...") that the target does not link, itself or through the libraries it
# links. An included path belongs to the library with the longest folder it starts with (the
# folders orvane_library recorded), so "codecs/OrlFormat.h" is the codecs' and
# "formats/FileFlows.h" the formats'. Includes of files that are not under src/ (a test's own
# headers, a file beside the source) are not checked.
function(orvane_check_includes)
  get_property(_entries GLOBAL PROPERTY ORVANE_LIBRARY_FOLDERS)
  set(_folders "")
  foreach(_entry IN LISTS _entries)
    string(REPLACE "=" ";" _pair "${_entry}")
    list(GET _pair 0 _folder)
    list(GET _pair 1 _lib)
    string(REGEX REPLACE "^src/" "" _folder "${_folder}")
    list(APPEND _folders "${_folder}")
    string(MAKE_C_IDENTIFIER "${_folder}" _fid)
    set(_lib_of_${_fid} ${_lib})
  endforeach()
  set(_problems "")
  foreach(_target IN LISTS ARGN)
    if(NOT TARGET ${_target})
      message(FATAL_ERROR "orvane_check_includes: there is no target ${_target}")
    endif()
    orvane_link_closure(_closure ${_target})
    list(APPEND _closure ${_target})
    get_target_property(_srcs ${_target} SOURCES)
    get_target_property(_dir ${_target} SOURCE_DIR)
    foreach(_src IN LISTS _srcs)
      if(_src MATCHES "^\\$<")
        continue()
      endif()
      if(NOT IS_ABSOLUTE "${_src}")
        set(_src "${_dir}/${_src}")
      endif()
      # Generated sources (resources, moc) lie in the build folder.
      string(FIND "${_src}" "${CMAKE_SOURCE_DIR}/" _in_sources)
      if(NOT EXISTS "${_src}" OR NOT _in_sources EQUAL 0)
        continue()
      endif()
      file(STRINGS "${_src}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
      foreach(_line IN LISTS _lines)
        if(NOT _line MATCHES "\"([^\"]+)\"")
          continue()
        endif()
        set(_path "${CMAKE_MATCH_1}")
        # Only headers of the sources count (a test's own headers beside it do not).
        if(NOT EXISTS "${CMAKE_SOURCE_DIR}/src/${_path}")
          continue()
        endif()
        set(_best "")
        set(_best_length 0)
        foreach(_folder IN LISTS _folders)
          string(LENGTH "${_folder}" _length)
          string(FIND "${_path}" "${_folder}/" _at)
          if(_at EQUAL 0 AND _length GREATER _best_length)
            set(_best "${_folder}")
            set(_best_length ${_length})
          endif()
        endforeach()
        if(_best STREQUAL "")
          continue()
        endif()
        string(MAKE_C_IDENTIFIER "${_best}" _fid)
        set(_lib ${_lib_of_${_fid}})
        if(NOT _lib IN_LIST _closure)
          file(RELATIVE_PATH _shown ${CMAKE_SOURCE_DIR} ${_src})
          list(APPEND _problems "  ${_shown} (${_target}) includes \"${_path}\" of ${_lib}, which ${_target} does not link")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(_problems)
    list(JOIN _problems "\n" _text)
    message(FATAL_ERROR "Headers of libraries a target does not link:\n${_text}\n")
  endif()
endfunction()

# The tests' own files (the cases, their fixtures and the test mains) are not optimised: the
# optimiser's passes over a case's body, grown large by the assertion macros and the sanitizers'
# checks, took most of a test object's compile time and bought nothing, while the libraries under
# test keep the build's own flags. Given to the support libraries and to the programs alike, so
# the programs can use the support libraries' precompiled header.
set(ORVANE_TEST_CODE_OPTIONS -O0)

# orvane_test_batches(<out> <program> <size> <files...>)
# Writes the batch files of a test program, each including <size> of its files (in the order
# given), and sets <out> to their paths. A batch names its files by paths relative to itself, so
# a clone in another folder writes the same bytes and the compiler cache still knows the batch
# (CMake's own unity builds name the files by absolute path). A batch is rewritten only when its
# list changes, so a configure run alone recompiles nothing.
function(orvane_test_batches out program size)
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/${program}_batches)
  set(_batches "")
  set(_text "")
  set(_count 0)
  set(_files ${ARGN})
  list(LENGTH _files _left)
  foreach(_file IN LISTS _files)
    file(RELATIVE_PATH _rel ${_dir} ${_file})
    string(APPEND _text "#include \"${_rel}\"\n")
    math(EXPR _count "${_count} + 1")
    math(EXPR _left "${_left} - 1")
    if(_count EQUAL size OR _left EQUAL 0)
      list(LENGTH _batches _index)
      set(_batch ${_dir}/batch_${_index}.cpp)
      file(CONFIGURE OUTPUT ${_batch} CONTENT "// Written by the configure step (orvane_test_batches).\n${_text}" @ONLY)
      list(APPEND _batches ${_batch})
      set(_text "")
      set(_count 0)
    endif()
  endforeach()
  set(${out} ${_batches} PARENT_SCOPE)
endfunction()

# orvane_test(<name> <folder> [CORE] DEPS <targets...> [ALSO <files...>])
# One GoogleTest program of every .cpp below tests/<folder> (and the ALSO files, the fixtures of
# another folder's tests that this program's tests use), with the shared Qt test main: a
# QApplication one, or with CORE a QCoreApplication one (orvane_test_support_core) for the
# programs that link Qt Core (and Qt Xml) only.
function(orvane_test name folder)
  cmake_parse_arguments(ARG "CORE" "" "DEPS;ALSO" ${ARGN})
  orvane_sources(_srcs ${CMAKE_SOURCE_DIR}/tests/${folder})
  list(FILTER _srcs INCLUDE REGEX "\\.cpp$")
  list(APPEND _srcs ${ARG_ALSO})
  if(NOT _srcs)
    return()
  endif()
  set(_support orvane_test_support)
  if(ARG_CORE)
    set(_support orvane_test_support_core)
  endif()
  # Batches of ORVANE_UNITY_TESTS files (CMakeLists.txt), each compiled as one unit: the files
  # stay in the program's sources, for editors, but only the batches are compiled. The files of
  # a batch share one unit, so their helpers in unnamed namespaces must not share a name either.
  # GCC warns of every fixture in an unnamed namespace once its file is included rather than
  # compiled: harmless here, where each batch is compiled once, so that warning is off.
  set(_units ${_srcs})
  if(ORVANE_UNITY_TESTS GREATER 0)
    orvane_test_batches(_units ${name} ${ORVANE_UNITY_TESTS} ${_srcs})
    set_source_files_properties(${_srcs} PROPERTIES HEADER_FILE_ONLY ON)
    list(APPEND _units ${_srcs})
  endif()
  add_executable(${name} ${_units})
  target_link_libraries(${name} PRIVATE ${_support} ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM ${_support})
  target_compile_options(${name} PRIVATE ${ORVANE_TEST_CODE_OPTIONS})
  if(ORVANE_UNITY_TESTS GREATER 0)
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  # One CTest entry per program: each program runs all its cases in one process, which keeps
  # the run short (starting a sanitized Qt program costs more than most cases).
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  # Leaks are checked; tests/lsan.supp names the system libraries whose own leaks are not ours.
  # The leak checker does not follow the dynamic TLS blocks (intercept_tls_get_addr=0): libjpeg,
  # which Qt's JPEG plug-in loads at the first JPEG, has thread-local data, and the checker's
  # record of such a block can be stale at exit, where its walk then faults after every case
  # passed (in one program always, in others now and then under load).
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1;ORVANE_FIXTURES=${CMAKE_SOURCE_DIR}/../shared/fixtures"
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
