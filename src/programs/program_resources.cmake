# Icon, manifest and version information for a Windows program of the
# project: qn_add_program_resources(TARGET "File description").
set(QN_RESOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/resources)

function(qn_add_program_resources target description)
  set(QN_FILE_DESCRIPTION "${description}")
  set(QN_INTERNAL_NAME "${target}")
  set(QN_VERSION_QUAD "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(QN_VERSION_QUAD_DOTTED "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  set(QN_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${QN_RESOURCE_DIR}/program.manifest ${QN_MANIFEST} @ONLY)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${QN_RESOURCE_DIR}/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS
    ${QN_RESOURCE_DIR}/quillon.ico ${QN_MANIFEST})
endfunction()
