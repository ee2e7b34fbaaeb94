include(GNUInstallDirs)

# quorvel_library_interface(<target> <INTERFACE|PUBLIC>)
# Names the core's library `quorvel::<target>` (an ALIAS here, the exported name once
# installed) with the file name libquorvel_<target>.a, and gives it the include folders: the
# sources and generated code in the build, include/quorvel once installed.
function(quorvel_library_interface target scope)
  add_library(quorvel::${target} ALIAS ${target})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME quorvel_${target} EXPORT_NAME ${target})
  target_include_directories(${target} ${scope}
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/generated>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/quorvel>)
  if(QUORVEL_SANITIZE)
    # A game linking a sanitized core links the sanitizers' runtimes too.
    target_link_options(${target} INTERFACE $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
  endif()
endfunction()

# quorvel_layer(<name> DEPS <targets...>)
# One static library per layer (quorvel::<name>); every .cpp under the layer's folder belongs
# to it, so modules can be added without touching shared build files.
function(quorvel_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    add_library(${name} INTERFACE)
    quorvel_library_interface(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  quorvel_library_interface(${name} PUBLIC)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wpedantic)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# quorvel_tests(<layer> DEPS <targets...>)
# One GoogleTest executable per layer from tests/<layer>/*.cpp.
function(quorvel_tests layer)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target ${layer}_tests)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_compile_definitions(${target} PRIVATE QUORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()
