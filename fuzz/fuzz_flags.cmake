# Flags for the fuzzing build (the "fuzz" preset): every library is built with libFuzzer's
# coverage instrumentation and AddressSanitizer + UndefinedBehaviorSanitizer, so a finding
# anywhere in the code a reader calls stops the run. Needs clang (scripts/setup.sh fuzz).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TAVLON_FUZZ needs clang for libFuzzer: run scripts/setup.sh fuzz and "
                      "configure with the fuzz preset (cmake --preset fuzz)")
endif()
if(EMSCRIPTEN)
  message(FATAL_ERROR "TAVLON_FUZZ is for native builds; turn it off for Emscripten")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    # Coverage with the function-type check makes clang 14 emit coroutine code
                    # its assembler refuses ("Cannot represent a difference across sections").
                    -fno-sanitize=function
                    -fno-omit-frame-pointer -gline-tables-only)
add_link_options(-fsanitize=address,undefined)
