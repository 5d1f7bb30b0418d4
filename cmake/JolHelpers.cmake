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
set(JOL_TEST_HOME_ROOT "${CMAKE_BINARY_DIR}/test-home")
function(jol_set_test_environment test_name)
  string(REPLACE "/" "_" _dir "${test_name}")
  set(_home "${JOL_TEST_HOME_ROOT}/${_dir}")
  file(MAKE_DIRECTORY "${_home}/config" "${_home}/data" "${_home}/cache" "${_home}/runtime")
  file(CHMOD "${_home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_tests_properties("${test_name}" PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;TZ=UTC;LC_ALL=C;\
HOME=${_home};XDG_CONFIG_HOME=${_home}/config;XDG_DATA_HOME=${_home}/data;\
XDG_CACHE_HOME=${_home}/cache;XDG_RUNTIME_DIR=${_home}/runtime;JOL_UPDATE_FEED_URL=;\
QT_LOGGING_RULES=qt.qpa.*=false;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:allocator_release_to_os_interval_ms=-1;\
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# The moc output of a test file, which includes it at its end ("tst_x.moc"). moc is run on the
# file alone: the test classes need no macro from a header, and following the includes as
# automoc does reads every Qt header a second time (over a second per test), and automoc adds
# a compiler run for its predefinitions and an empty mocs_compilation object to each target.
# moc here knows no macro of a header (Q_OS_WIN, ...): a test slot for one platform is written
# for all, with QSKIP inside, never kept out of the class by #ifdef.
function(_jol_test_moc target source)
  get_filename_component(_name "${source}" NAME_WE)
  set(_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_moc")
  set(_out "${_dir}/${_name}.moc")
  add_custom_command(OUTPUT "${_out}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${_dir}"
    COMMAND Qt5::moc "${source}" -o "${_out}"
    DEPENDS "${source}" Qt5::moc
    COMMENT "moc ${_name}.cpp" VERBATIM)
  set_source_files_properties("${_out}" PROPERTIES HEADER_FILE_ONLY ON)
  set_source_files_properties("${source}" PROPERTIES OBJECT_DEPENDS "${_out}")
  target_sources(${target} PRIVATE "${_out}")
  target_include_directories(${target} PRIVATE "${_dir}")
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# One QtTest executable per tst_*.cpp in the calling folder; each links the whole product
# and the test tools. Extra sources shared by the folder's tests can be given with SUPPORT.
function(jol_add_folder_tests)
  cmake_parse_arguments(T "" "" "SUPPORT;LIBS" ${ARGN})
  get_filename_component(_folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
  if(T_SUPPORT)
    set(_support_lib "jol_test_support_${_folder}")
    add_library(${_support_lib} STATIC ${T_SUPPORT})
    target_link_libraries(${_support_lib} PUBLIC jol_test_common ${T_LIBS})
  endif()
  foreach(_t ${_tests})
    get_filename_component(_name "${_t}" NAME_WE)
    set(_target "${_folder}_${_name}")
    add_executable(${_target} "${_t}")
    _jol_test_moc(${_target} "${_t}")
    target_link_libraries(${_target} PRIVATE jol_test_common ${T_LIBS} ${_support_lib})
    add_test(NAME "${_folder}/${_name}" COMMAND ${_target})
    set_tests_properties("${_folder}/${_name}" PROPERTIES TIMEOUT 600 LABELS "${_folder}")
    jol_set_test_environment("${_folder}/${_name}")
  endforeach()
endfunction()
