# Every third-party library comes from Debian's packages (scripts/install-deps.sh).
include(${CMAKE_CURRENT_LIST_DIR}/QuorvelLibraries.cmake)
find_package(GTest REQUIRED)
if(QUORVEL_BENCH AND NOT QUORVEL_SANITIZE)
  find_package(benchmark REQUIRED)
endif()
