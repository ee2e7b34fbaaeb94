# cmake -DBUILD_DIR=<core build> -DWORK_DIR=<scratch> -DSOURCE_DIR=<this folder> -P run.cmake
# Installs the core from BUILD_DIR into WORK_DIR/prefix, builds the consumer project against
# that install with find_package(quorvel), runs it and then the installed runner's --help.
file(REMOVE_RECURSE ${WORK_DIR})

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

run("installing the core" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)
run("configuring the consumer" ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G Ninja
    -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix)
run("building the consumer" ${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run("running the consumer" ${WORK_DIR}/build/consumer)
message(STATUS "${output}")
string(REGEX MATCH "runner ([^\n]+)" runner "${output}")
set(runner ${CMAKE_MATCH_1})
if(NOT runner MATCHES "^${WORK_DIR}/prefix/")
  message(FATAL_ERROR "the runner is not the installed one: ${output}")
endif()
run("running the installed runner" ${runner} --help)
file(REMOVE_RECURSE ${WORK_DIR})
