# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's layers, each a library of its own.
#
#   zorvane_layer(NAME FOLDER [QT] [OBJECT] [SUBFOLDERS sub...]
#                 [DEPS layer...] [LINKS target...])
#
# builds the sources of FOLDER (not of its subfolders: a qt/ or other
# subfolder is a layer of its own, unless named in SUBFOLDERS) into the
# library NAME, which links the layers DEPS PUBLIC and the other targets
# LINKS PUBLIC. QT: the folder's classes use Qt (moc, rcc; its headers are
# sources too, for moc). OBJECT: an object library (the library's code,
# which libZorvane.so and the static zlink both take).
#
# A layer compiles against an include root of its own that holds only the
# headers it may include: those of its folder and of the folders of DEPS
# and their DEPS, as symbolic links under build/layers/NAME/<folder>/. An
# include against the layering ("view/..." from model/) finds no file and
# fails to compile; the source tree itself is on no layer's include path.
# What the include root cannot stop, the build refuses before it compiles
# the layer (cmake/ZorvaneIncludeCheck.cmake): an include that climbs out
# of the folder ("../app/glitch.h") or names a subfolder beside the file
# ("qt/frm_main.h" from model/), both of which the compiler would find next
# to the including file. The folders are globbed with CONFIGURE_DEPENDS, so
# a file added to a folder is built, linked and checked without editing the
# lists.
set(ZORVANE_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)
set(ZORVANE_INCLUDE_CHECK ${CMAKE_CURRENT_LIST_DIR}/ZorvaneIncludeCheck.cmake)

function(zorvane_layer name folder)
  cmake_parse_arguments(PARSE_ARGV 2 L "QT;OBJECT" "" "SUBFOLDERS;DEPS;LINKS")
  set(folders ${folder})
  foreach(sub ${L_SUBFOLDERS})
    list(APPEND folders ${folder}/${sub})
  endforeach()
  set(sources)
  set(headers)
  set(checked)
  foreach(f ${folders})
    file(GLOB f_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${f}/*.cpp)
    file(GLOB f_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${f}/*.h)
    file(GLOB f_c CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${f}/*.c)
    list(APPEND checked ${f_sources} ${f_headers} ${f_c})
    list(APPEND sources ${f_sources})
    list(APPEND headers ${f_headers})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")

  # The folders this layer sees: its own and everything its layers see.
  set(seen ${folders})
  foreach(dep ${L_DEPS})
    get_property(dep_seen GLOBAL PROPERTY ZORVANE_LAYER_SEES_${dep})
    if(NOT dep_seen)
      message(FATAL_ERROR "zorvane_layer(${name}): layer ${dep} is not defined (yet)")
    endif()
    list(APPEND seen ${dep_seen})
  endforeach()
  list(REMOVE_DUPLICATES seen)
  set_property(GLOBAL PROPERTY ZORVANE_LAYER_SEES_${name} ${seen})
  set_property(GLOBAL PROPERTY ZORVANE_LAYER_FOLDER_${name} ${folder})
  set_property(GLOBAL APPEND PROPERTY ZORVANE_LAYERS ${name})

  # The include root: fresh links for every header of every folder seen.
  set(root ${ZORVANE_LAYER_ROOTS}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(seen_folder ${seen})
    file(GLOB seen_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${seen_folder}/*.h)
    file(MAKE_DIRECTORY ${root}/${seen_folder})
    foreach(h ${seen_headers})
      get_filename_component(h_name ${h} NAME)
      file(CREATE_LINK ${h} ${root}/${seen_folder}/${h_name} SYMBOLIC)
    endforeach()
  endforeach()

  if(sources)
    set(scope PUBLIC)
    if(L_QT)
      file(GLOB resources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.qrc)
      list(APPEND sources ${headers} ${resources})
    endif()
    if(L_OBJECT)
      add_library(${name} OBJECT ${sources})
    else()
      add_library(${name} STATIC ${sources})
    endif()
  else()
    # Headers only.
    set(scope INTERFACE)
    add_library(${name} INTERFACE)
  endif()
  # Installed (the device client's layers): their headers under include/zorvane.
  target_include_directories(${name} ${scope} $<BUILD_INTERFACE:${root}>
                                              $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/zorvane>)
  target_link_libraries(${name} ${scope} ${L_DEPS} ${L_LINKS})
  if(L_QT AND sources)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
    zorvane_precompile_qt(${name})
  endif()

  # The includes the include root cannot stop, refused before the layer
  # builds (and before anything that links it).
  set(stamp ${ZORVANE_LAYER_ROOTS}/${name}.includes)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DFILES=${checked}" -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${ZORVANE_INCLUDE_CHECK}
    DEPENDS ${checked} ${ZORVANE_INCLUDE_CHECK}
    COMMENT "Includes of ${folder}/ inside the layering" VERBATIM)
  add_custom_target(${name}_includes DEPENDS ${stamp})
  add_dependencies(${name} ${name}_includes)
endfunction()
