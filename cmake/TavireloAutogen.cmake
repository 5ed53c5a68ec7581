# Settings of Qt's code generators for every target of the tree.

# No executable is deployed with Qt's deployment scripts, so none needs the QML import scan that Qt otherwise
# runs for each one at build time (read by Qt's finalizer at the end of each folder, so set before them).
define_property(TARGET PROPERTY QT_QML_MODULE_NO_IMPORT_SCAN INHERITED)
set_property(DIRECTORY PROPERTY QT_QML_MODULE_NO_IMPORT_SCAN TRUE)

function(_tavirelo_targets_under dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _tavirelo_targets_under("${subdir}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Automoc hands moc the compiler's own include folders after the target's; every target's moc runs through a
# script that leaves them out (cmake/moc_without_compiler_includes.sh.in). Called once every target exists.
function(tavirelo_use_lean_moc)
  if(NOT CMAKE_HOST_UNIX OR NOT CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    return()
  endif()
  get_target_property(moc ${QT_CMAKE_EXPORT_NAMESPACE}::moc LOCATION)
  list(TRANSFORM CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES REPLACE "(.+)" "\"-I\\1\"" OUTPUT_VARIABLE patterns)
  list(JOIN patterns "|" compiler_include_patterns)
  set(script "${CMAKE_BINARY_DIR}/cmake/moc_without_compiler_includes")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/moc_without_compiler_includes.sh.in" "${script}" @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  _tavirelo_targets_under("${CMAKE_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE "${script}")
    endif()
  endforeach()
endfunction()
