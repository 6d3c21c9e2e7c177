# The web version (emscripten, WebGL2): the same game code and GL renderer as
# native, built into one servable folder, build/web/site: index.html (our
# shell page), bankday.js and bankday.wasm. Fonts and sprites are compiled in,
# so the page downloads nothing else. No threads.

set(BANKDAY_SITE_DIR "${CMAKE_BINARY_DIR}/site")

# Browser platform layer: main loop, canvas and WebGL2 context, pointer input,
# localStorage store.
file(GLOB WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_library(engine_web STATIC ${WEB_PLATFORM_SOURCES})
target_link_libraries(engine_web PUBLIC engine)
target_compile_options(engine_web PRIVATE ${BANKDAY_WARNINGS})

set(BANKDAY_WEB_LIBRARY "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/web_library.js")

add_executable(bankday_web web/main.cpp)
target_link_libraries(bankday_web PRIVATE app engine_web)
target_compile_options(bankday_web PRIVATE ${BANKDAY_WARNINGS})
set_target_properties(bankday_web PROPERTIES
  OUTPUT_NAME bankday
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${BANKDAY_SITE_DIR}"
  LINK_DEPENDS "${BANKDAY_WEB_LIBRARY}")
# emscripten's JavaScript optimiser needs Debian's acorn module.
set_property(TARGET bankday_web PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
target_link_options(bankday_web PRIVATE
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sFILESYSTEM=0
  -sMALLOC=emmalloc
  "-sEXPORTED_RUNTIME_METHODS=[ccall,cwrap]"
  "--js-library=${BANKDAY_WEB_LIBRARY}")

# The shell page goes next to the program.
add_custom_command(
  OUTPUT "${BANKDAY_SITE_DIR}/index.html"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_CURRENT_SOURCE_DIR}/web/index.html" "${BANKDAY_SITE_DIR}/index.html"
  DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/index.html"
  COMMENT "Copying the shell page")
add_custom_target(bankday_web_shell ALL DEPENDS "${BANKDAY_SITE_DIR}/index.html")
