# Installs the core for games that build on it: `find_package(quorvel)` then links
# quorvel::app (or single layers) and runs quorvel::runner. Headers keep their include paths
# under include/quorvel ("platform/core/world.h"), generated ones included.
include(CMakePackageConfigHelpers)

set(QUORVEL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/quorvel)
set(installed quorvel)
foreach(layer platform common script_host config gameplay services app)
  foreach(target ${layer} ${layer}_reflect)
    if(TARGET ${target})
      list(APPEND installed ${target})
    endif()
  endforeach()
  if(EXISTS ${PROJECT_SOURCE_DIR}/${layer})
    install(DIRECTORY ${layer}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quorvel/${layer}
            FILES_MATCHING PATTERN "*.h")
  endif()
endforeach()
install(DIRECTORY ${PROJECT_BINARY_DIR}/generated/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quorvel
        FILES_MATCHING PATTERN "*.h" PATTERN "*_fixture" EXCLUDE)

install(TARGETS ${installed} EXPORT quorvelTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT quorvelTargets NAMESPACE quorvel:: DESTINATION ${QUORVEL_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/quorvelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/quorvelConfig.cmake INSTALL_DESTINATION ${QUORVEL_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/quorvelConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/quorvelConfig.cmake
              ${PROJECT_BINARY_DIR}/quorvelConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/QuorvelLibraries.cmake
        DESTINATION ${QUORVEL_INSTALL_CMAKEDIR})
