# One static library per top-level area, from every source file below its
# folder. An area without sources yet makes no target, so later areas can be
# laid out before their first file lands; a velmor_ dependency that has no
# target yet is left out for the same reason.
function(velmor_existing_targets out)
  set(result)
  foreach(item ${ARGN})
    if(item MATCHES "^velmor_" AND NOT TARGET ${item})
      continue()
    endif()
    list(APPEND result ${item})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(velmor_add_area_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # A *_program/ folder holds a program of its own (with its main), which the
  # area's CMakeLists builds apart.
  list(FILTER sources EXCLUDE REGEX "_program/")
  list(FILTER headers EXCLUDE REGEX "_program/")
  if(NOT sources)
    return()
  endif()
  velmor_existing_targets(deps ${ARGN})
  add_library(${name} STATIC ${sources} ${headers})
  target_link_libraries(${name} PUBLIC ${deps})
endfunction()

# The engine and format libraries, and their test suites, parse the same
# standard, toolkit and model headers in almost every file; parsed once per
# target they make a cold build (and the sanitizer build of the fuzz targets)
# shorter. Headers after the target are parsed first, for a suite's own
# framework. Files that pick their own instruction set keep parsing for
# themselves, since a precompiled header must match the flags of the file
# that uses it. The model header is named as the include path finds it, not
# by its absolute path, so the precompiled header of another checkout of the
# same sources is the same input and comes from the compiler cache.
function(velmor_precompile_engine_headers target)
  if(NOT TARGET ${target})
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${ARGN}
    <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <map> <memory> <optional>
    <span> <stdexcept> <string> <string_view> <vector>
    <QtCore/QByteArray> <QtCore/QString> <QtGui/QImage>
    <core/model/document.h>)
  # The toolkit's lower-case keyword macros (slots, emit) would otherwise reach
  # every file through the shared header.
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    if(source MATCHES "_(avx2|avx512|sse4)[^/]*\\.cpp$")
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# Compiles a target's sources eight to a unit, each unit drawn from one folder.
# Batches counted across the whole target shift every later unit whenever a
# file is added anywhere before them, and each shifted unit misses the
# compiler cache; counted within a folder, a new file only moves its own
# folder's later units.
# The units are written here rather than by CMake's own unity build, whose
# units include each file by its absolute path: that path is hashed with the
# unit, so a second checkout (a worktree, a CI clone) missed the cache on
# every unit. Ours include each file by its path below the project root,
# which is on every target's include path.
# Files marked to compile alone stay alone, as do those with compile settings
# of their own and those whose classes the meta-object compiler must see in
# the file itself.
function(velmor_unity_by_folder target)
  if(NOT VELMOR_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  set(groups)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.cpp$" OR NOT IS_ABSOLUTE "${source}")
      continue()
    endif()
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    if(relative MATCHES "^\\.\\.")
      continue()
    endif()
    set(alone OFF)
    foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS
        INCLUDE_DIRECTORIES GENERATED)
      get_source_file_property(value ${source} ${property})
      if(value)
        set(alone ON)
      endif()
    endforeach()
    if(NOT alone)
      file(STRINGS ${source} meta_object LIMIT_COUNT 1 REGEX "Q_OBJECT|\\.moc\"")
      if(meta_object)
        set(alone ON)
      endif()
    endif()
    if(alone)
      continue()
    endif()
    get_filename_component(folder ${relative} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR batch "${count_${key}} / 8")
    math(EXPR count_${key} "${count_${key}} + 1")
    set(group ${key}_${batch})
    if(NOT DEFINED unit_${group})
      list(APPEND groups ${group})
      set(unit_${group} "")
    endif()
    string(APPEND unit_${group} "#include \"${relative}\"\n")
    set_source_files_properties(${source} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  set(units)
  foreach(group ${groups})
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity/${group}.cpp)
    # Written only when its list changes, so a configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${unit} CONTENT "${unit_${group}}" @ONLY)
    list(APPEND units ${unit})
  endforeach()
  target_sources(${target} PRIVATE ${units})
endfunction()
