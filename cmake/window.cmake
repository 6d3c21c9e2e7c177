# The GL renderer (native and web) and the native SDL2 window.
#
#   bankday_gl      src/platform/gl: OpenGL ES 3.0 / WebGL2 renderer, shared by
#                   the native window and the web build
#   bankday_window  src/platform/sdl: window, GL context, input, screenshots
#   bake_font       host tool that writes src/platform/gl/font_atlas_data.cpp
#                   and font_atlas_rest.bin; `cmake --build build/native
#                   --target font_atlas` regenerates them, and the
#                   font_atlas_up_to_date test checks they are current.
if(NOT BANKDAY_WINDOW AND NOT EMSCRIPTEN)
  return()
endif()

file(GLOB BANKDAY_GL_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/gl/*.cpp")
list(REMOVE_ITEM BANKDAY_GL_SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/gl/font_atlas_fetched.cpp")
add_library(bankday_gl STATIC ${BANKDAY_GL_SOURCES})
target_link_libraries(bankday_gl PUBLIC engine)
target_compile_options(bankday_gl PRIVATE ${BANKDAY_WARNINGS})

# The rest of the glyph atlas (what the boot picture lacks, font_atlas.h):
# embedded in every program but one whose page fetches it after its first
# frame, which sets the target property BANKDAY_FETCHES_ATLAS (web.cmake).
set(BANKDAY_ATLAS_REST "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/gl/font_atlas_rest.bin")
add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/font_atlas_rest.cpp"
  COMMAND ${CMAKE_COMMAND} "-DIN=${BANKDAY_ATLAS_REST}" "-DOUT=${CMAKE_CURRENT_BINARY_DIR}/font_atlas_rest.cpp"
          -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/embed_atlas_rest.cmake"
  DEPENDS "${BANKDAY_ATLAS_REST}" "${CMAKE_CURRENT_SOURCE_DIR}/cmake/embed_atlas_rest.cmake")
add_library(bankday_atlas_rest STATIC "${CMAKE_CURRENT_BINARY_DIR}/font_atlas_rest.cpp")
add_library(bankday_atlas_fetched STATIC src/platform/gl/font_atlas_fetched.cpp)
foreach(piece bankday_atlas_rest bankday_atlas_fetched)
  target_include_directories(${piece} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src")
  target_compile_options(${piece} PRIVATE ${BANKDAY_WARNINGS})
endforeach()
# Evaluated for the program being linked.
target_link_libraries(bankday_gl INTERFACE
  "$<IF:$<BOOL:$<TARGET_PROPERTY:BANKDAY_FETCHES_ATLAS>>,bankday_atlas_fetched,bankday_atlas_rest>")

if(EMSCRIPTEN)
  return()  # WebGL2 comes with the web build's link options
endif()

find_package(SDL2 REQUIRED)
find_library(BANKDAY_GLES_LIBRARY GLESv2 REQUIRED)
target_link_libraries(bankday_gl PUBLIC ${BANKDAY_GLES_LIBRARY})

file(GLOB BANKDAY_SDL_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/sdl/*.cpp")
add_library(bankday_window STATIC ${BANKDAY_SDL_SOURCES})
target_link_libraries(bankday_window PUBLIC bankday_gl SDL2::SDL2)
target_compile_options(bankday_window PRIVATE ${BANKDAY_WARNINGS})

# A picture as deuteranopia and protanopia show it (tools/colour_vision.cpp).
add_executable(colour_vision tools/colour_vision.cpp)
target_link_libraries(colour_vision PRIVATE bankday_deps m)

set(BANKDAY_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(BANKDAY_FONT_ATLAS "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/gl/font_atlas_data.cpp")
add_executable(bake_font tools/bake_font.cpp src/platform/gl/font_atlas.cpp)
target_link_libraries(bake_font PRIVATE bankday_deps)
target_include_directories(bake_font PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src")
add_custom_target(font_atlas
  COMMAND bake_font "${BANKDAY_FONT_ATLAS}" "${BANKDAY_ATLAS_REST}" "${BANKDAY_FONT_DIR}/DejaVuSans.ttf"
          "${BANKDAY_FONT_DIR}/DejaVuSans-Bold.ttf"
  COMMENT "Baking the glyph atlas into src/platform/gl/font_atlas_data.cpp and font_atlas_rest.bin")

if(BANKDAY_TESTS)
  enable_testing()
  add_test(NAME font_atlas_up_to_date
    COMMAND ${CMAKE_COMMAND} -DBAKE=$<TARGET_FILE:bake_font> -DFONTS=${BANKDAY_FONT_DIR}
            -DCOMMITTED=${BANKDAY_FONT_ATLAS} -DCOMMITTED_REST=${BANKDAY_ATLAS_REST}
            -DOUT=${CMAKE_CURRENT_BINARY_DIR}/font_atlas_check.cpp -DOUT_REST=${CMAKE_CURRENT_BINARY_DIR}/font_atlas_check.bin
            -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/check_font_atlas.cmake")
endif()
