# Helpers that turn the source folders into targets.

# Our own code builds warning-clean at this level.
function(tavlon_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports impossible memcpy overlaps inside libstdc++ for `"text" + std::string`
    # once optimised (GCC bugs 105329, 105651); the warning says nothing about our code.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(EMSCRIPTEN)
    # This Emscripten's libc++ only has <experimental/coroutine>, which clang flags as deprecated
    # on every co_await; engine/core/coro.hpp already picks <coroutine> wherever it exists.
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
    # EM_ASM/EM_JS blocks name their arguments $0, $1, … by design.
    target_compile_options(${target} PRIVATE -Wno-dollar-in-identifier-extension)
  endif()
endfunction()

# The game's own code (engine, platform, services, game, app; not tests, benchmarks or fuzz
# targets) also builds with -Wshadow and, with GCC, -Wconversion, and with TAVLON_WERROR (on by
# default with GCC) every warning is an error: a warning never lands.
function(tavlon_product_warnings target)
  tavlon_warnings(${target})
  target_compile_options(${target} PRIVATE -Wshadow)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wconversion)
  endif()
  if(TAVLON_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# tavlon_glob(<var> [RECURSE] <patterns relative to the source root>...)
# Sorted, and re-checked at build time so new files are picked up without a manual re-configure.
function(tavlon_glob var)
  cmake_parse_arguments(ARG "RECURSE" "" "" ${ARGN})
  set(patterns "")
  foreach(pattern IN LISTS ARG_UNPARSED_ARGUMENTS)
    list(APPEND patterns "${CMAKE_SOURCE_DIR}/${pattern}")
  endforeach()
  if(ARG_RECURSE)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${patterns})
  else()
    file(GLOB found CONFIGURE_DEPENDS ${patterns})
  endif()
  list(SORT found)
  set(${var} "${found}" PARENT_SCOPE)
endfunction()

# tavlon_library(<name> GLOBS <patterns>... [RECURSE] [SUPPORT] [DEPS <targets>...])
# SUPPORT: code for the tests, held to the tests' warnings rather than the product's.
# A static library of the matching sources. While a folder is still empty the library is an
# INTERFACE target with the same include path and dependencies, so everything that links it
# keeps building.
function(tavlon_library name)
  cmake_parse_arguments(ARG "RECURSE;SUPPORT" "" "GLOBS;DEPS" ${ARGN})
  if(ARG_RECURSE)
    tavlon_glob(sources RECURSE ${ARG_GLOBS})
  else()
    tavlon_glob(sources ${ARG_GLOBS})
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ARG_SUPPORT)
      tavlon_warnings(${name})
    else()
      tavlon_product_warnings(${name})
    endif()
    list(LENGTH sources count)
    set_property(GLOBAL APPEND PROPERTY TAVLON_SUMMARY "${name}: ${count} source(s)")
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    set_property(GLOBAL APPEND PROPERTY TAVLON_SUMMARY "${name}: empty (interface only)")
  endif()
endfunction()

# tavlon_test(<name> <folder> [DEPS <targets>...])
# One GoogleTest executable from every .cpp under <folder>, linked with the test support
# library and DEPS; created only when there is a source. Tests run from the source root,
# where assets/ lives.
function(tavlon_test name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  tavlon_glob(sources RECURSE "${folder}/*.cpp")
  if(NOT sources)
    set_property(GLOBAL APPEND PROPERTY TAVLON_SUMMARY "${name}: no sources yet")
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE
    tavlon_test_support ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  tavlon_warnings(${name})
  list(LENGTH sources count)
  set_property(GLOBAL APPEND PROPERTY TAVLON_SUMMARY "${name}: ${count} source(s)")

  # Label = the folder's kind (engine, services, game, e2e): `ctest -L '^engine$'` picks one set.
  string(REGEX REPLACE "_tests$" "" label "${name}")
  if(EMSCRIPTEN)
    # Plain node with the real file system; node's own fetch breaks this Emscripten's loader.
    set_target_properties(${name} PROPERTIES SUFFIX ".js")
    target_link_options(${name} PRIVATE
      -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
    add_test(NAME ${name}
      COMMAND "${TAVLON_NODE}" --no-experimental-fetch "$<TARGET_FILE:${name}>"
      WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}")
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "NODE_PATH=/usr/share/nodejs"
      LABELS "${label}")
  else()
    gtest_discover_tests(${name}
      WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS "${label}")
  endif()
endfunction()

function(tavlon_print_summary)
  get_property(lines GLOBAL PROPERTY TAVLON_SUMMARY)
  message(STATUS "Tavlon targets (${CMAKE_BUILD_TYPE}; window=${TAVLON_WINDOW}, "
                 "sanitize=${TAVLON_SANITIZE}, tests=${TAVLON_BUILD_TESTS}, "
                 "benchmarks=${TAVLON_BUILD_BENCHMARKS}):")
  foreach(line IN LISTS lines)
    message(STATUS "  ${line}")
  endforeach()
endfunction()
