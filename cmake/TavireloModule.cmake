# Helpers that let each area of src/ add its own files to the one application module.

# Adds every immediate subfolder of DIR (relative to the current source folder, or "." for it) that
# holds a CMakeLists.txt, in name order, so a new area needs no edit of its parent.
function(tavirelo_add_subdirectories_of dir)
  get_filename_component(base "${dir}" ABSOLUTE)
  if(EXISTS "${base}/CMakeLists.txt" AND NOT "${base}" STREQUAL "${CMAKE_CURRENT_SOURCE_DIR}")
    add_subdirectory("${base}")
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${base}" "${base}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${base}/${child}" AND EXISTS "${base}/${child}/CMakeLists.txt")
      add_subdirectory("${base}/${child}")
    endif()
  endforeach()
endfunction()

# QML views of an area. Every file ends up flat in the module "Tavirelo" (qrc:/qt/qml/Tavirelo/Name.qml),
# so file names are unique across the module. SINGLETON marks files that declare "pragma Singleton".
function(tavirelo_qml_files)
  cmake_parse_arguments(arg "" "" "SINGLETON" ${ARGN})
  foreach(f IN LISTS arg_UNPARSED_ARGUMENTS arg_SINGLETON)
    get_filename_component(abs "${f}" ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY TAVIRELO_QML_FILES "${abs}")
  endforeach()
  foreach(f IN LISTS arg_SINGLETON)
    get_filename_component(abs "${f}" ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY TAVIRELO_QML_SINGLETONS "${abs}")
  endforeach()
endfunction()

# Other files the QML module serves (SVG, images), under qrc:/qt/qml/Tavirelo/<path relative to src/>.
function(tavirelo_qml_resources)
  foreach(f IN LISTS ARGN)
    get_filename_component(abs "${f}" ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY TAVIRELO_QML_RESOURCES "${abs}")
  endforeach()
endfunction()

# The module's type registrations include the QML types' headers by bare name: the current folder becomes
# an include folder of that one generated file, so the module's other files keep their flags.
function(tavirelo_qml_type_headers)
  set_property(SOURCE "${CMAKE_BINARY_DIR}/src/tavirelo_app_qmltyperegistrations.cpp" TARGET_DIRECTORY tavirelo_app
               APPEND PROPERTY INCLUDE_DIRECTORIES "${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()
