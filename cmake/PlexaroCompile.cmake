# How the tree is compiled and linked: through ccache when it is installed, and with the fastest
# linker the compiler takes (mold, else lld, else the system's), since linking the many test
# programs with their debug information is a large part of a build from a clean clone.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

set(PLEXARO_LINKERS mold lld CACHE STRING "Linkers to try (-fuse-ld=), the first the compiler takes is used")
include(CheckLinkerFlag)
foreach(linker IN LISTS PLEXARO_LINKERS)
  check_linker_flag(CXX -fuse-ld=${linker} PLEXARO_LINKER_${linker})
  if(PLEXARO_LINKER_${linker})
    add_link_options(-fuse-ld=${linker})
    break()
  endif()
endforeach()
