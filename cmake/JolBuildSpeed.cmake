# Build speed: compiler cache, a faster linker and an optional precompiled header for the Qt
# headers. None of them changes what is built. Included by the top-level CMakeLists.txt after
# the global compile options are set, so a precompiled header is made with exactly the flags
# of the targets that reuse it.

# Off by default: with GCC 12, -g and the sanitizers the header of the Qt modules is 170 to
# 320 MB, and loading it costs each translation unit 2 s user + 3 s system CPU, more than the
# parsing it saves in most of our sources (measured on jolaxis.cpp, rptengine and the
# numbertowords files; only the large test files gained). Worth trying again with another
# compiler or a smaller header set.
option(JOL_PCH "Precompile the Qt headers once and reuse them in every target" OFF)
option(JOL_FAST_LINKER "Link with lld when it is installed" ON)
option(JOL_UNITY "Compile the product libraries as unity batches" ON)
set(JOL_UNITY_BATCH 8 CACHE STRING "Sources per unity batch of a product library")

# Compiler cache. The cache directory is ccache's own (CCACHE_DIR, or ~/.cache/ccache):
# it lives outside every clone, so each fresh clone on the machine, CI's included, reuses
# it. Paths are hashed relative to the folder holding the repository, and the working
# folder is left out of the hash, so two clones at different paths share entries.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  if(DEFINED ENV{CCACHE_BASEDIR})
    set(_ccache_base "$ENV{CCACHE_BASEDIR}")
  else()
    get_filename_component(_ccache_base "${PROJECT_SOURCE_DIR}" DIRECTORY)
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_COMMAND}" -E env
      "CCACHE_BASEDIR=${_ccache_base}" CCACHE_NOHASHDIR=1
      # The precompiled header needs pch_defines and time_macros; mtime/ctime let a
      # header written a moment ago (moc, the precompiled header itself) be cached.
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      "${CCACHE_PROGRAM}")
  if(JOL_PCH)
    # Lets ccache's preprocessor pass name the .gch instead of expanding its headers.
    add_compile_options(-fpch-preprocess)
  endif()
endif()

# lld links the sanitizer test programs, each holding the whole product, several times
# faster than the default linker.
if(JOL_FAST_LINKER)
  find_program(JOL_LLD ld.lld)
  if(JOL_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# The precompiled header: the Qt modules the sources include, made once by this target and
# reused by every target that sees the whole product (jol_apply_pch below). GCC takes a
# precompiled header only where the flags and the Qt module macros (QT_GUI_LIB, ...) are the
# same, so the carrier links the whole product like the application, the tools built on it and
# the tests; the layer libraries, each with its own Qt modules, make their own smaller header. QtTest is left out: its headers differ by the modules linked.
set(JOL_PCH_HEADERS
  <algorithm> <cmath> <functional> <memory> <vector>
  <QtCore> <QtGui> <QtWidgets> <QtQml> <QtQuick> <QtNetwork> <QtConcurrent>)
# A target that links less, or with flags of its own, makes its own smaller header when it has
# enough sources to pay for it.
set(JOL_PCH_OWN_HEADERS <algorithm> <cmath> <functional> <memory> <vector> <QtCore>)

# Called by SourceCode/ once jol_product exists.
function(jol_add_pch_carrier)
  if(NOT JOL_PCH)
    return()
  endif()
  set(_pch_src "${CMAKE_BINARY_DIR}/jol_pch.cpp")
  file(CONFIGURE OUTPUT "${_pch_src}" CONTENT "// Carrier of the shared precompiled header.\n")
  add_library(jol_pch OBJECT "${_pch_src}")
  set_target_properties(jol_pch PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
  target_link_libraries(jol_pch PRIVATE jol_product)
  target_precompile_headers(jol_pch PRIVATE ${JOL_PCH_HEADERS})
endfunction()

# Every target in `dir` and below.
function(_jol_collect_targets dir out)
  get_property(_t DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(_s ${_subs})
    _jol_collect_targets("${_s}" _more)
    list(APPEND _t ${_more})
  endforeach()
  set(${out} ${_t} PARENT_SCOPE)
endfunction()

# True when `target` links jol_product, directly or through the project's own libraries.
function(_jol_links_common target out)
  set(_todo ${target})
  set(_seen "")
  set(_found FALSE)
  while(_todo)
    list(POP_FRONT _todo _cur)
    if(_cur IN_LIST _seen OR NOT TARGET "${_cur}")
      continue()
    endif()
    list(APPEND _seen "${_cur}")
    if(_cur STREQUAL "jol_product")
      set(_found TRUE)
      break()
    endif()
    get_target_property(_imported ${_cur} IMPORTED)
    if(_imported)
      continue()
    endif()
    get_target_property(_type ${_cur} TYPE)
    set(_deps "")
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_l ${_cur} LINK_LIBRARIES)
      if(_l)
        list(APPEND _deps ${_l})
      endif()
    endif()
    get_target_property(_il ${_cur} INTERFACE_LINK_LIBRARIES)
    if(_il)
      list(APPEND _deps ${_il})
    endif()
    foreach(_d ${_deps})
      # $<LINK_GROUP:RESCAN,a,b> and other wrappers: keep the plain target names.
      string(REGEX REPLACE "^\\$<LINK_GROUP:[A-Z_]+," "" _d "${_d}")
      string(REGEX REPLACE "[>]+$" "" _d "${_d}")
      list(APPEND _todo ${_d})
    endforeach()
  endwhile()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# Called once at the end of the top-level CMakeLists.txt: every C++ target that links the
# product with the global flags reuses the shared precompiled header, so new folders and
# targets get it without a line of their own. A target opts out with
#   set_target_properties(<target> PROPERTIES JOL_NO_PCH ON)
function(jol_apply_pch)
  if(NOT JOL_PCH)
    return()
  endif()
  get_target_property(_ref_opts jol_pch COMPILE_OPTIONS)
  _jol_collect_targets("${PROJECT_SOURCE_DIR}" _targets)
  foreach(_t ${_targets})
    if(_t STREQUAL "jol_pch")
      continue()
    endif()
    get_target_property(_type ${_t} TYPE)
    if(NOT _type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(_off ${_t} JOL_NO_PCH)
    get_target_property(_own ${_t} PRECOMPILE_HEADERS)
    get_target_property(_reuse ${_t} PRECOMPILE_HEADERS_REUSE_FROM)
    if(_off OR _own OR _reuse)
      continue()
    endif()
    get_target_property(_srcs ${_t} SOURCES)
    set(_cxx 0)
    foreach(_s ${_srcs})
      if(_s MATCHES "\\.(cpp|cc|cxx)$")
        math(EXPR _cxx "${_cxx} + 1")
      endif()
    endforeach()
    if(_cxx EQUAL 0)
      continue()
    endif()
    get_target_property(_opts ${_t} COMPILE_OPTIONS)
    get_target_property(_vis ${_t} CXX_VISIBILITY_PRESET)
    _jol_links_common(${_t} _product)
    if(_product AND "${_opts}" STREQUAL "${_ref_opts}" AND NOT _vis)
      set_target_properties(${_t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM jol_pch)
    elseif(_cxx GREATER 3)
      target_precompile_headers(${_t} PRIVATE ${JOL_PCH_OWN_HEADERS})
    endif()
  endforeach()
endfunction()

# Unity build of a product library: its sources are compiled JOL_UNITY_BATCH at a time, so the
# Qt headers are parsed and the sanitizer code of their inline functions made once per batch
# rather than once per source. The sources of a batch share one translation unit: two files
# with a static function, a file-local type or a `using namespace` of the same name clash.
# Rename the clashing file-local name, or take the file out of the batches in its folder's
# CMakeLists.txt (the layer libraries are made in SourceCode/, hence TARGET_DIRECTORY):
#   set_source_files_properties(file.cpp TARGET_DIRECTORY jol_runfile
#                               PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# -DJOL_UNITY=OFF builds every source on its own (it also shows a source that forgot an
# include a neighbour in its batch supplied).
function(jol_unity target)
  if(JOL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${JOL_UNITY_BATCH} UNITY_BUILD_MODE BATCH)
  endif()
endfunction()
