# Each library's public include folder is its own. tavrix_headers(target
# path...) gives `target` an include folder in the build tree that holds only
# links to the listed source folders (or single headers), under the paths
# they are included by ("runtime/thread/Thread.h"), public for a library and
# private for a program. No target has the source tree itself on its include
# path: it sees its own headers and those of the libraries it links, so a
# lower layer that includes a higher one fails to compile.
function(tavrix_headers target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(path IN LISTS ARGN)
    set(link ${root}/${path})
    if(NOT IS_SYMLINK ${link})
      get_filename_component(parent ${link} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${link} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  elseif(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
