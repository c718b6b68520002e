# inv_library(name dir deps...): one static library from every .cpp under dir.
function(inv_library name dir)
  set_property(GLOBAL APPEND PROPERTY INV_LIBRARIES ${name})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# inv_resources(name dir): every file under dir compiled into the program, so a
# fresh working directory can be prepared from the binary alone.
function(inv_resources name dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/${dir}
       ${CMAKE_SOURCE_DIR}/${dir}/*)
  set(out ${CMAKE_BINARY_DIR}/generated/resources.cpp)
  set(inputs)
  foreach(f ${files})
    list(APPEND inputs ${CMAKE_SOURCE_DIR}/${dir}/${f})
  endforeach()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/${dir} -DOUT=${out}
            -P ${CMAKE_SOURCE_DIR}/cmake/embed_resources.cmake
    DEPENDS ${inputs} ${CMAKE_SOURCE_DIR}/cmake/embed_resources.cmake
    COMMENT "Embedding resources")
  add_library(${name} STATIC ${out})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  set_property(GLOBAL APPEND PROPERTY INV_LIBRARIES ${name})
endfunction()

# inv_layers("lib lib..." ...): the program's layers, lowest first. A library
# links only to libraries of layers below its own. Once every target is made,
# the layers and what each library links to are written to link_layers.txt
# in the build folder, which the test command checks
# (tests/structure/link_layers.cmake).
function(inv_layers)
  set_property(GLOBAL PROPERTY INV_LAYERS ${ARGN})
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL inv_write_link_layers)
endfunction()

function(inv_write_link_layers)
  get_property(layers GLOBAL PROPERTY INV_LAYERS)
  get_property(libraries GLOBAL PROPERTY INV_LIBRARIES)
  set(text "")
  foreach(layer ${layers})
    string(APPEND text "layer ${layer}\n")
  endforeach()
  foreach(library ${libraries})
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${library} LINK_LIBRARIES)
    endif()
    if(NOT links)
      set(links "")
    endif()
    list(JOIN links " " links)
    string(APPEND text "library ${library} ${links}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/link_layers.txt "${text}")
endfunction()
