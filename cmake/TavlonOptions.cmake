# Build options and toolchain-wide flags for Tavlon.

option(TAVLON_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# Clang (the fuzz preset, Emscripten) warns of other things than the GCC the gate is kept with.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  option(TAVLON_WERROR "Warnings in the game's own code are errors" ON)
else()
  option(TAVLON_WERROR "Warnings in the game's own code are errors" OFF)
endif()
option(TAVLON_BUILD_TESTS "Build the GoogleTest executables and register them with CTest" ON)

if(EMSCRIPTEN)
  option(TAVLON_BUILD_BENCHMARKS "Build the Google Benchmark executables" OFF)
else()
  option(TAVLON_BUILD_BENCHMARKS "Build the Google Benchmark executables" ON)
endif()

if(EMSCRIPTEN)
  # A browser downloads the module: built for size it is 68 KB (brotli) smaller than at -O3
  # (404 to 336 KB), and its frames on a phone-sized software-rendered page measured the same.
  foreach(lang C CXX)
    string(REPLACE "-O3" "-Os" CMAKE_${lang}_FLAGS_RELEASE "${CMAKE_${lang}_FLAGS_RELEASE}")
  endforeach()
endif()

if(TAVLON_SANITIZE)
  if(EMSCRIPTEN)
    message(FATAL_ERROR "TAVLON_SANITIZE is for native builds; turn it off for Emscripten")
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# ccache speeds up rebuilds; it does not know em++ (a script), so native builds only.
if(NOT EMSCRIPTEN AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(TAVLON_CCACHE ccache)
  if(TAVLON_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${TAVLON_CCACHE}")
  endif()
endif()
