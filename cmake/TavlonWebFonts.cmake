# The browser build's fonts keep only the characters the interface draws
# (platform/gl/interface_codepoints.def, the same list the glyph atlas is baked from):
# a Latin face cut from about 740 KB to a tenth of that, with its kerning kept.
#
#   tavlon_subset_font(<out-var> <font file>)   sets <out-var> to the cut-down copy's path

find_program(TAVLON_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(TAVLON_PYTHON3 python3)
if(TAVLON_PYTHON3)
  execute_process(COMMAND "${TAVLON_PYTHON3}" -c "import fontTools.subset"
    RESULT_VARIABLE fonttools_missing OUTPUT_QUIET ERROR_QUIET)
endif()
if(NOT TAVLON_PYTHON3 OR fonttools_missing)
  message(FATAL_ERROR "The browser build needs fontTools (Debian package python3-fonttools): "
    "run 'bash scripts/setup.sh web'")
endif()

function(tavlon_subset_font out font)
  set(list_file "${CMAKE_SOURCE_DIR}/platform/gl/interface_codepoints.def")
  file(STRINGS "${list_file}" lines REGEX "^CODEPOINT_RANGE")
  set(ranges "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "CODEPOINT_RANGE\\(0x([0-9A-Fa-f]+), *0x([0-9A-Fa-f]+)\\)")
      message(FATAL_ERROR "${list_file}: cannot read '${line}' (expected CODEPOINT_RANGE(0x…, 0x…))")
    endif()
    list(APPEND ranges "U+${CMAKE_MATCH_1}-${CMAKE_MATCH_2}")
  endforeach()
  list(JOIN ranges "," unicodes)
  get_filename_component(name "${font}" NAME)
  set(subset "${CMAKE_BINARY_DIR}/fonts/${name}")
  add_custom_command(OUTPUT "${subset}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/fonts"
    COMMAND "${TAVLON_PYTHON3}" -m fontTools.subset "${font}" "--unicodes=${unicodes}"
            --layout-features=kern --no-hinting "--output-file=${subset}"
    DEPENDS "${font}" "${list_file}"
    COMMENT "Cutting ${name} down to the interface's characters"
    VERBATIM)
  set(${out} "${subset}" PARENT_SCOPE)
endfunction()
