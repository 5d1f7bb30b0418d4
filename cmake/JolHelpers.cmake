# Shared build helpers.

# Every source file of the folder (and of its sub-folders, if RECURSE) belongs to the library.
function(jol_glob_sources out dir)
  cmake_parse_arguments(G "RECURSE" "" "" ${ARGN})
  if(G_RECURSE)
    file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  else()
    file(GLOB _srcs CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  endif()
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

# Environment every test runs in: headless, UTC, C locale, and a home of its own so that tests
# running side by side never see each other's settings or documents.
# AddressSanitizer keeps the memory its programs free instead of handing it back to the system
# every few seconds: the handing back (madvise, then page faults on reuse) took a quarter of
# the CPU of a QML test. What it detects is unchanged; a test program only holds its peak.
# Its quarantine (freed blocks kept poisoned so that a late use is caught) is 16 MB instead of
# 256 MB: a QML test frees its large picture buffers many times over, and each block left in a
# deep quarantine means fresh pages, faulted in and filled, for the next one (tst_mainwindow:
# 27.7 CPU-s, a quarter of it system time, down to 22.7). A use after free is still caught while
# the block is among the last 16 MB freed, which covers the use-after-free faults of the event
# and signal handlers that tests drive; every other setting is unchanged.
# The QML engine interprets the tests' and the interface's script instead of compiling it to
# machine code first (QV4_FORCE_INTERPRETER): a test runs most functions a few times only, and
# the compiling, with its executable pages mapped and protected under the sanitizers, cost more
# than it saved (tst_mainwindow 30.5 to 28.2 CPU-s, tst_suspensionview 48.0 to 46.8). The
# script means the same either way.
set(JOL_TEST_HOME_ROOT "${CMAKE_BINARY_DIR}/test-home")
function(jol_set_test_environment test_name)
  string(REPLACE "/" "_" _dir "${test_name}")
  set(_home "${JOL_TEST_HOME_ROOT}/${_dir}")
  file(MAKE_DIRECTORY "${_home}/config" "${_home}/data" "${_home}/cache" "${_home}/runtime")
  file(CHMOD "${_home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  # QtTest stops a single test function after 300 s; a report test's row on a loaded two-core
  # machine can take longer without hanging. CTest's limit on the whole program (600 s) is the
  # one that holds, so a function gets nearly all of it.
  set_tests_properties("${test_name}" PROPERTIES ENVIRONMENT
    "QTEST_FUNCTION_TIMEOUT=570000;QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;TZ=UTC;LC_ALL=C;\
HOME=${_home};XDG_CONFIG_HOME=${_home}/config;XDG_DATA_HOME=${_home}/data;\
XDG_CACHE_HOME=${_home}/cache;XDG_RUNTIME_DIR=${_home}/runtime;JOL_UPDATE_FEED_URL=;\
QT_LOGGING_RULES=qt.qpa.*=false;QV4_FORCE_INTERPRETER=1;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:allocator_release_to_os_interval_ms=-1:quarantine_size_mb=16;\
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# The moc output of a test file, which includes it at its end ("tst_x.moc"), made in `dir`.
# moc is run on the file alone: the test classes need no macro from a header, and following the
# includes as automoc does reads every Qt header a second time (over a second per test), and
# automoc adds a compiler run for its predefinitions and an empty mocs_compilation object to
# each target. moc here knows no macro of a header (Q_OS_WIN, ...): a test slot for one
# platform is written for all, with QSKIP inside, never kept out of the class by #ifdef.
function(_jol_test_moc target source dir out)
  get_filename_component(_name "${source}" NAME_WE)
  set(_out "${dir}/${_name}.moc")
  add_custom_command(OUTPUT "${_out}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${dir}"
    COMMAND Qt5::moc "${source}" -o "${_out}"
    DEPENDS "${source}" Qt5::moc
    COMMENT "moc ${_name}.cpp" VERBATIM)
  set_source_files_properties("${_out}" PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE "${_out}")
  target_include_directories(${target} PRIVATE "${dir}")
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  set(${out} "${_out}" PARENT_SCOPE)
endfunction()

# Test programs are built in batches: JOL_TEST_BATCH test files of a folder form one source
# (support/testbatch.h) and one program, so the headers they share are parsed, and their inline
# code compiled, once per batch (with -Og below, the test sources of a cold build took 12.5
# CPU minutes instead of 25.6, and 34 programs are linked instead of 95); a file still runs
# alone in its own process, under its old program name (`<batch> <folder>_<tst_x> [QtTest
# options]`), and `<folder>_<tst_x>` stays a build target. Files of a batch share a translation unit, so their file-local names
# (anonymous-namespace helpers, `using namespace`, Q_DECLARE_METATYPE) must not clash: a file
# keeps them inside `namespace tst_x { ... }`, its own, with `using tst_x::TestClass;` before
# QTEST_MAIN (a `using namespace` there reaches no other file); a Q_DECLARE_METATYPE stays
# outside, once per batch. jol_add_folder_tests(ALONE tst_x.cpp) builds a file on its own.
# -DJOL_TEST_BATCH=1 builds one program per file, as a test being edited is built fastest.
set(JOL_TEST_BATCH 6 CACHE STRING "Test files per test program (1: one program per file)")

# Test sources are compiled with -Og rather than the -O1 of the sanitizer build: the optimiser
# took half of their compile CPU (a batch of five: 33 s at -O1, 16 s at -Og), while the tests
# spend their time in the product libraries, which keep -O1 (tst_fuzz, the test with the most
# work of its own, runs with about 10% more user CPU). The sanitizers instrument -Og code as
# they do -O1 code.
function(_jol_test_options target)
  if(JOL_SANITIZE)
    target_compile_options(${target} PRIVATE -Og)
  endif()
endfunction()

# The program that holds test file `name` (tst_x) of folder `folder`, for definitions and
# dependencies that one file needs.
function(jol_test_target out folder name)
  get_property(_t GLOBAL PROPERTY "JOL_TEST_PROGRAM_${folder}_${name}")
  set(${out} "${_t}" PARENT_SCOPE)
endfunction()

# One QtTest program per batch of tst_*.cpp in the calling folder (see JOL_TEST_BATCH); each
# links the whole product and the test tools. Extra sources shared by the folder's tests can be
# given with SUPPORT, files to build on their own with ALONE.
function(jol_add_folder_tests)
  cmake_parse_arguments(T "" "" "SUPPORT;LIBS;ALONE" ${ARGN})
  get_filename_component(_folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
  list(SORT _tests)
  if(T_SUPPORT)
    set(_support_lib "jol_test_support_${_folder}")
    add_library(${_support_lib} STATIC ${T_SUPPORT})
    target_link_libraries(${_support_lib} PUBLIC jol_test_common ${T_LIBS})
  endif()
  set(_batched "")
  set(_alone "")
  foreach(_t ${_tests})
    get_filename_component(_file "${_t}" NAME)
    if(JOL_TEST_BATCH GREATER 1 AND NOT _file IN_LIST T_ALONE)
      list(APPEND _batched "${_t}")
    else()
      list(APPEND _alone "${_t}")
    endif()
  endforeach()
  # Batches of about equal size, at most JOL_TEST_BATCH files each.
  list(LENGTH _batched _n)
  set(_groups "")
  if(_n GREATER 0)
    math(EXPR _count "(${_n} + ${JOL_TEST_BATCH} - 1) / ${JOL_TEST_BATCH}")
    math(EXPR _last "${_count} - 1")
    foreach(_b RANGE ${_last})
      set(_members "")
      set(_i 0)
      foreach(_t ${_batched})
        math(EXPR _slot "${_i} * ${_count} / ${_n}")
        if(_slot EQUAL _b)
          list(APPEND _members "${_t}")
        endif()
        math(EXPR _i "${_i} + 1")
      endforeach()
      set(_group_${_b} ${_members})
      list(APPEND _groups ${_b})
    endforeach()
  endif()
  foreach(_t ${_alone})
    get_filename_component(_name "${_t}" NAME_WE)
    set(_target "${_folder}_${_name}")
    add_executable(${_target} "${_t}")
    _jol_test_moc(${_target} "${_t}" "${CMAKE_CURRENT_BINARY_DIR}/${_target}_moc" _moc)
    set_source_files_properties("${_t}" PROPERTIES OBJECT_DEPENDS "${_moc}")
    target_link_libraries(${_target} PRIVATE jol_test_common ${T_LIBS} ${_support_lib})
    _jol_test_options(${_target})
    set_property(GLOBAL PROPERTY "JOL_TEST_PROGRAM_${_folder}_${_name}" ${_target})
    add_test(NAME "${_folder}/${_name}" COMMAND ${_target})
    set_tests_properties("${_folder}/${_name}" PROPERTIES TIMEOUT 600 LABELS "${_folder}")
    jol_set_test_environment("${_folder}/${_name}")
  endforeach()
  foreach(_b ${_groups})
    set(_target "${_folder}_tests${_b}")
    set(_dir "${CMAKE_CURRENT_BINARY_DIR}/${_target}_moc")
    set(_src "${CMAKE_CURRENT_BINARY_DIR}/${_target}.cpp")
    set(_text "// Generated: the test files of one test program (support/testbatch.h).\n#include \"support/testbatch.h\"\n")
    set(_mocs "")
    add_executable(${_target} "${_src}")
    foreach(_t ${_group_${_b}})
      get_filename_component(_name "${_t}" NAME_WE)
      string(APPEND _text "#undef JOL_TEST_PROGRAM\n#define JOL_TEST_PROGRAM \"${_folder}_${_name}\"\n#include \"${_folder}/${_name}.cpp\"\n")
      _jol_test_moc(${_target} "${_t}" "${_dir}" _moc)
      list(APPEND _mocs "${_moc}")
      set_property(GLOBAL PROPERTY "JOL_TEST_PROGRAM_${_folder}_${_name}" ${_target})
      # The old program name stays a target that builds the file's program.
      add_custom_target(${_folder}_${_name})
      add_dependencies(${_folder}_${_name} ${_target})
      add_test(NAME "${_folder}/${_name}" COMMAND ${_target} "${_folder}_${_name}")
      set_tests_properties("${_folder}/${_name}" PROPERTIES TIMEOUT 600 LABELS "${_folder}")
      jol_set_test_environment("${_folder}/${_name}")
    endforeach()
    file(CONFIGURE OUTPUT "${_src}" CONTENT "${_text}")
    set_source_files_properties("${_src}" PROPERTIES OBJECT_DEPENDS "${_mocs}")
    target_link_libraries(${_target} PRIVATE jol_test_common jol_test_programs ${T_LIBS} ${_support_lib})
    _jol_test_options(${_target})
  endforeach()
endfunction()

# The start order of a folder's long tests: jol_test_costs(tst_x SECONDS tst_y SECONDS ...).
# Without times of its own (a new build folder, as on CI) CTest starts the tests of the highest
# COST first and the others in the order they were added. A test of minutes given about its
# seconds starts among the QML tests (COST 100 and up) instead of after them, where it would run
# alone on one core at the end while the other cores idle. Once CTest has measured the tests,
# its own times decide.
function(jol_test_costs)
  get_filename_component(_folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(_args ${ARGN})
  while(_args)
    list(POP_FRONT _args _name _cost)
    set_tests_properties("${_folder}/${_name}" PROPERTIES COST ${_cost})
  endwhile()
endfunction()
