# quorvel_reflect(<layer> HEADERS <headers...> [OPAQUE_HEADERS <headers...>] DEPS <targets...>
#                 [USES <layers...>])
#
# Runs the reflection generator (tools/reflect) at build time over the layer's public headers
# and compiles what it writes into ${PROJECT_BINARY_DIR}/generated/reflect/<layer>/ as the
# library <layer>_reflect, whose Platform::Reflect::Generated::<layer>::RegisterGeneratedTypes
# (header "reflect/<layer>/register.h") fills a registry. DEPS are the targets the headers
# belong to; USES are reflected layers whose types these headers use (platform is implied).
# The classes of OPAQUE_HEADERS register as platform objects: names, categories and bases only.
# Empty header lists are fine.
set(QUORVEL_REFLECT_PYTHON /usr/bin/python3 CACHE FILEPATH
    "Python 3 with Debian's clang module (python3-clang-14)")

function(quorvel_reflect layer)
  cmake_parse_arguments(ARG "" "" "HEADERS;OPAQUE_HEADERS;DEPS;USES" ${ARGN})
  set(out ${PROJECT_BINARY_DIR}/generated/reflect/${layer})
  set(generator ${PROJECT_SOURCE_DIR}/tools/reflect)
  file(GLOB generator_files CONFIGURE_DEPENDS ${generator}/*.py)
  set(uses ${ARG_USES})
  if(NOT layer STREQUAL "platform")
    list(PREPEND uses platform)
    list(REMOVE_DUPLICATES uses)
  endif()

  set(headers)
  set(header_files)
  set(options)
  set(sources ${out}/register.cpp ${out}/callback_shapes.cpp)
  foreach(header ${ARG_OPAQUE_HEADERS} ${ARG_HEADERS})
    set(opaque OFF)
    if(header IN_LIST ARG_OPAQUE_HEADERS)
      set(opaque ON)
    endif()
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND header_files ${header})
    cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
    list(APPEND headers ${header})
    if(opaque)
      list(APPEND options --opaque ${header})
    endif()
    string(REGEX REPLACE "\\.[^./]*$" "" stem ${header})
    string(MAKE_C_IDENTIFIER ${stem} unit)
    list(APPEND sources ${out}/${unit}.cpp)
  endforeach()

  set(stamps)
  foreach(use ${uses})
    list(APPEND options --dep ${use} --known ${PROJECT_BINARY_DIR}/generated/reflect/${use}/types.txt)
    list(APPEND stamps ${PROJECT_BINARY_DIR}/generated/reflect/${use}/generate.stamp)
  endforeach()

  set(target ${layer}_reflect)
  add_custom_command(
    OUTPUT ${out}/generate.stamp
    BYPRODUCTS ${sources} ${out}/register.h ${out}/types.txt
    COMMAND ${QUORVEL_REFLECT_PYTHON} ${generator}/reflect.py
            --layer ${layer} --source-root ${PROJECT_SOURCE_DIR} --out ${out}
            --include-dirs "$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,:>"
            --depfile ${out}/generate.d ${options} ${headers}
    COMMAND ${CMAKE_COMMAND} -E touch ${out}/generate.stamp
    DEPENDS ${generator_files} ${stamps} ${header_files}
    DEPFILE ${out}/generate.d
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Reflecting layer ${layer}"
    VERBATIM)
  add_custom_target(${target}_generate DEPENDS ${out}/generate.stamp)

  add_library(${target} STATIC ${sources})
  add_dependencies(${target} ${target}_generate)
  quorvel_library_interface(${target} PUBLIC)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  # Each generated file includes its own header and those defining the types its members
  # name; the binding templates every file needs are parsed once, as a precompiled header.
  target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/reflect/bind.h)
  foreach(use ${uses})
    target_link_libraries(${target} PUBLIC ${use}_reflect)
  endforeach()
endfunction()
