# Third-party dependencies: Debian packages only, nothing downloaded or vendored.
#
#   tavlon_third_party  glm, nlohmann/json, stb headers, GLM_ENABLE_EXPERIMENTAL
#   tavlon_window_deps  GLFW + OpenGL (desktop) or Emscripten's GLFW + WebGL2
#   tavlon_audio_deps   OpenAL (desktop) or Emscripten's OpenAL
#   GTest::gtest, GTest::gtest_main, GTest::gmock   (built from /usr/src/googletest on the web)
#   tavlon_loudness     libebur128, the EBU R128 loudness meter of the sound tests (native only)
#   benchmark::benchmark, benchmark::benchmark_main (native only)

# Adds "WHAT (Debian package PACKAGE)" to LIST unless CONDITION (an if() expression) holds.
function(tavlon_note_missing list condition what package)
  cmake_language(EVAL CODE "
    if(NOT (${condition}))
      list(APPEND ${list} \"${what} (Debian package ${package})\")
      set(${list} \"\${${list}}\" PARENT_SCOPE)
    endif()")
endfunction()

# Stops with one line naming the missing pieces and the packages to install.
function(tavlon_require_found missing group)
  if(missing)
    list(JOIN missing "; " missing_text)
    message(FATAL_ERROR "Tavlon needs ${missing_text}: run 'bash scripts/setup.sh ${group}' "
      "(or apt-get install the packages named)")
  endif()
endfunction()

find_package(Threads REQUIRED)

add_library(tavlon_third_party INTERFACE)
target_compile_definitions(tavlon_third_party INTERFACE GLM_ENABLE_EXPERIMENTAL)

if(EMSCRIPTEN)
  # The Emscripten toolchain looks only inside its own sysroot, and /usr/include must never be
  # on its include path (it would pull in the host's libc headers). Expose just the
  # header-only libraries through a directory of links in the build tree.
  set(TAVLON_HOST_INCLUDE "/usr/include" CACHE PATH "Where the host's header-only libraries live")
  set(sysdeps "${CMAKE_BINARY_DIR}/sysdeps/include")
  file(MAKE_DIRECTORY "${sysdeps}")
  foreach(dir glm nlohmann stb)
    if(NOT EXISTS "${TAVLON_HOST_INCLUDE}/${dir}")
      message(FATAL_ERROR "${TAVLON_HOST_INCLUDE}/${dir} is missing: run scripts/setup.sh base")
    endif()
    file(CREATE_LINK "${TAVLON_HOST_INCLUDE}/${dir}" "${sysdeps}/${dir}" SYMBOLIC)
  endforeach()
  target_include_directories(tavlon_third_party SYSTEM INTERFACE "${sysdeps}" "${sysdeps}/stb")
else()
  find_package(glm CONFIG QUIET)
  find_path(TAVLON_GLM_INCLUDE_DIR glm/glm.hpp)
  find_package(nlohmann_json 3 QUIET)
  find_path(TAVLON_STB_INCLUDE_DIR stb_truetype.h PATHS /usr/include/stb)
  set(base_missing "")
  tavlon_note_missing(base_missing "TARGET glm::glm OR TAVLON_GLM_INCLUDE_DIR" "glm" libglm-dev)
  tavlon_note_missing(base_missing "TARGET nlohmann_json::nlohmann_json" "nlohmann/json 3"
    nlohmann-json3-dev)
  tavlon_note_missing(base_missing "TAVLON_STB_INCLUDE_DIR" "the stb headers" libstb-dev)
  tavlon_require_found("${base_missing}" base)

  if(TARGET glm::glm)
    target_link_libraries(tavlon_third_party INTERFACE glm::glm)
  else()
    target_include_directories(tavlon_third_party SYSTEM INTERFACE "${TAVLON_GLM_INCLUDE_DIR}")
  endif()
  target_link_libraries(tavlon_third_party INTERFACE nlohmann_json::nlohmann_json)
  target_include_directories(tavlon_third_party SYSTEM INTERFACE "${TAVLON_STB_INCLUDE_DIR}")
endif()

# --- window and audio ----------------------------------------------------------------------
add_library(tavlon_window_deps INTERFACE)
add_library(tavlon_audio_deps INTERFACE)

if(EMSCRIPTEN)
  # Emscripten's built-in GLFW and OpenAL; no ports (they download).
  option(TAVLON_WINDOW "Build the window, renderer and audio backends" OFF)
  target_link_options(tavlon_window_deps INTERFACE
    -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
  target_link_options(tavlon_audio_deps INTERFACE -lopenal)
else()
  find_package(glfw3 3.3 CONFIG QUIET)
  set(OpenGL_GL_PREFERENCE GLVND)
  find_package(OpenGL QUIET COMPONENTS OpenGL EGL)
  find_package(OpenAL QUIET)
  find_path(TAVLON_GLES3_INCLUDE_DIR GLES3/gl3.h)
  # Each piece the window build needs, with the Debian package that holds it.
  set(window_missing "")
  tavlon_note_missing(window_missing "TARGET glfw" "GLFW 3" libglfw3-dev)
  tavlon_note_missing(window_missing "TARGET OpenGL::GL" "OpenGL" libgl-dev)
  tavlon_note_missing(window_missing "TARGET OpenGL::OpenGL" "GLVND's libOpenGL" libopengl-dev)
  tavlon_note_missing(window_missing "TARGET OpenGL::EGL" "EGL" libegl-dev)
  tavlon_note_missing(window_missing "TAVLON_GLES3_INCLUDE_DIR" "the GLES 3 headers" libgles-dev)
  tavlon_note_missing(window_missing "OPENAL_FOUND" "OpenAL" libopenal-dev)
  if(window_missing)
    set(window_default OFF)
  else()
    set(window_default ON)
  endif()
  option(TAVLON_WINDOW "Build the window, renderer and audio backends" ${window_default})

  if(TAVLON_WINDOW AND window_missing)
    list(JOIN window_missing "; " missing_text)
    message(FATAL_ERROR "The window build needs ${missing_text}: run 'bash scripts/setup.sh "
      "window' (or apt-get install the packages named), or configure with -DTAVLON_WINDOW=OFF "
      "for a build without a window.")
  elseif(NOT TAVLON_WINDOW AND window_missing)
    list(JOIN window_missing "; " missing_text)
    message(STATUS "No window build (missing ${missing_text}); 'bash scripts/setup.sh window' "
      "installs what it needs")
  endif()
  if(TAVLON_WINDOW)
    target_link_libraries(tavlon_window_deps INTERFACE glfw OpenGL::GL OpenGL::EGL)
    target_include_directories(tavlon_window_deps SYSTEM INTERFACE "${TAVLON_GLES3_INCLUDE_DIR}")
    target_include_directories(tavlon_audio_deps SYSTEM INTERFACE "${OPENAL_INCLUDE_DIR}")
    target_link_libraries(tavlon_audio_deps INTERFACE ${OPENAL_LIBRARY})
    # zlib compresses the PNGs (the browser icons, screenshots) to about two thirds of what
    # stb's own compressor makes; without it stb's is used.
    find_package(ZLIB QUIET)
    if(ZLIB_FOUND)
      target_link_libraries(tavlon_window_deps INTERFACE ZLIB::ZLIB)
      target_compile_definitions(tavlon_window_deps INTERFACE PNG_WITH_ZLIB=1)
    endif()
  endif()
endif()

# --- tests and benchmarks ------------------------------------------------------------------
if(TAVLON_BUILD_TESTS)
  if(EMSCRIPTEN)
    set(TAVLON_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest sources (libgtest-dev)")
    if(NOT EXISTS "${TAVLON_GTEST_SOURCE_DIR}/CMakeLists.txt")
      message(FATAL_ERROR "${TAVLON_GTEST_SOURCE_DIR} is missing: run scripts/setup.sh base")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    add_subdirectory("${TAVLON_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
    # GoogleTest 1.11+ names its targets GTest::… itself; older sources need the aliases.
    foreach(lib gtest gtest_main gmock)
      if(NOT TARGET GTest::${lib})
        add_library(GTest::${lib} ALIAS ${lib})
      endif()
    endforeach()
    find_program(TAVLON_NODE node REQUIRED)
  else()
    find_package(GTest QUIET)
    find_path(TAVLON_EBUR128_INCLUDE_DIR ebur128.h)
    find_library(TAVLON_EBUR128_LIBRARY ebur128)
    set(test_missing "")
    tavlon_note_missing(test_missing "TARGET GTest::gtest AND TARGET GTest::gmock"
      "GoogleTest and GoogleMock" "libgtest-dev and libgmock-dev")
    tavlon_note_missing(test_missing "TAVLON_EBUR128_INCLUDE_DIR AND TAVLON_EBUR128_LIBRARY"
      "libebur128 (the sound tests measure loudness with it)" libebur128-dev)
    tavlon_require_found("${test_missing}" base)
    add_library(tavlon_loudness INTERFACE)
    target_include_directories(tavlon_loudness SYSTEM INTERFACE "${TAVLON_EBUR128_INCLUDE_DIR}")
    target_link_libraries(tavlon_loudness INTERFACE "${TAVLON_EBUR128_LIBRARY}")
  endif()
  include(GoogleTest)
endif()

if(TAVLON_BUILD_BENCHMARKS)
  find_package(benchmark QUIET)
  set(bench_missing "")
  tavlon_note_missing(bench_missing "TARGET benchmark::benchmark" "Google Benchmark" libbenchmark-dev)
  tavlon_require_found("${bench_missing}" base)
endif()
