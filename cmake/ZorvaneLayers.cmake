# The program's layers, each a library of its own.
#
#   zorvane_layer(NAME FOLDER [QT] [DEPS layer...] [LINKS target...])
#
# builds the sources of FOLDER (not of its subfolders: a qt/ or other
# subfolder is a layer of its own) into the library NAME, which links the
# layers DEPS PUBLIC and the other targets LINKS PUBLIC. QT: the folder's
# classes use Qt (moc, rcc; its headers are sources too, for moc).
#
# A layer compiles against an include root of its own that holds only the
# headers it may include: those of its folder and of the folders of DEPS
# and their DEPS, as symbolic links under build/layers/NAME/<folder>/. An
# include against the layering ("view/..." from model/) finds no file and
# fails to compile; the source tree itself is on no layer's include path.
# The folders are globbed with CONFIGURE_DEPENDS, so a file added to a
# folder is built and linked without editing the lists.
set(ZORVANE_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

function(zorvane_layer name folder)
  cmake_parse_arguments(PARSE_ARGV 2 L "QT" "" "DEPS;LINKS")
  set(dir ${CMAKE_SOURCE_DIR}/${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)

  # The folders this layer sees: its own and everything its layers see.
  set(seen ${folder})
  foreach(dep ${L_DEPS})
    get_property(dep_seen GLOBAL PROPERTY ZORVANE_LAYER_SEES_${dep})
    if(NOT dep_seen)
      message(FATAL_ERROR "zorvane_layer(${name}): layer ${dep} is not defined (yet)")
    endif()
    list(APPEND seen ${dep_seen})
  endforeach()
  list(REMOVE_DUPLICATES seen)
  set_property(GLOBAL PROPERTY ZORVANE_LAYER_SEES_${name} ${seen})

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
    set(kind STATIC)
    set(scope PUBLIC)
    if(L_QT)
      file(GLOB resources CONFIGURE_DEPENDS ${dir}/*.qrc)
      list(APPEND sources ${headers} ${resources})
    endif()
    add_library(${name} STATIC ${sources})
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
  endif()
endfunction()
