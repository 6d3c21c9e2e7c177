# Bakes the glyph atlas afresh and fails when the committed one differs.
execute_process(COMMAND "${BAKE}" "${OUT}" "${FONTS}/DejaVuSans.ttf" "${FONTS}/DejaVuSans-Bold.ttf"
                RESULT_VARIABLE baked OUTPUT_QUIET)
if(NOT baked EQUAL 0)
  message(FATAL_ERROR "bake_font failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}" "${COMMITTED}" RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "src/platform/gl/font_atlas_data.cpp is stale: run cmake --build build/native --target font_atlas")
endif()
