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
  if(NOT sources)
    return()
  endif()
  velmor_existing_targets(deps ${ARGN})
  add_library(${name} STATIC ${sources} ${headers})
  target_link_libraries(${name} PUBLIC ${deps})
endfunction()
