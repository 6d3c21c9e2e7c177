# The web version (emscripten, WebGL2): the same game code and GL renderer as
# native, built into one servable folder, build/web/site: index.html (our
# shell page), bankday.js and bankday.wasm. Fonts and sprites are compiled in,
# so the page downloads nothing else. No threads.
# build/web/checks holds the browser test's store check page (web/checks).

set(BANKDAY_SITE_DIR "${CMAKE_BINARY_DIR}/site")
set(BANKDAY_CHECKS_DIR "${CMAKE_BINARY_DIR}/checks")
set(BANKDAY_WEB_LIBRARY "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/web_library.js")

# Browser platform layer: main loop, canvas and WebGL2 context, pointer input,
# localStorage store; it draws with the GL renderer (bankday_gl, window.cmake).
file(GLOB WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_library(engine_web STATIC ${WEB_PLATFORM_SOURCES})
target_link_libraries(engine_web PUBLIC bankday_gl)
target_compile_options(engine_web PRIVATE ${BANKDAY_WARNINGS})

find_program(BANKDAY_GZIP gzip REQUIRED)
find_program(BANKDAY_BROTLI brotli)  # optional: without it only .gz copies are written

# A program for the page: <dir>/<name>.js + .wasm, the page <html> written
# next to it as <page_name> (with the wasm's size filled in), and a .gz (and
# .br) copy of each of the three.
function(bankday_web_program target name dir source html page_name)
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE engine_web)
  target_compile_options(${target} PRIVATE ${BANKDAY_WARNINGS})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${name}
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${dir}"
    LINK_DEPENDS "${BANKDAY_WEB_LIBRARY}"
    # emscripten's JavaScript optimiser needs Debian's acorn module.
    RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sFILESYSTEM=0
    -sMALLOC=emmalloc
    # Extensions are enabled one by one where used (web_canvas.cpp), which
    # also leaves emscripten's enable-them-all code out of bankday.js.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sGL_SUPPORT_SIMPLE_ENABLE_EXTENSIONS=0
    "-sEXPORTED_RUNTIME_METHODS=[ccall,cwrap]"
    "--js-library=${BANKDAY_WEB_LIBRARY}")
  set(compressed)
  foreach(served ${page_name} ${name}.js ${name}.wasm)
    list(APPEND compressed "${dir}/${served}.gz")
    if(BANKDAY_BROTLI)
      list(APPEND compressed "${dir}/${served}.br")
    endif()
  endforeach()
  add_custom_command(
    OUTPUT "${dir}/${page_name}" ${compressed}
    COMMAND ${CMAKE_COMMAND} "-DPAGE_IN=${CMAKE_CURRENT_SOURCE_DIR}/${html}" "-DPAGE_OUT=${dir}/${page_name}"
            "-DJS=${dir}/${name}.js" "-DWASM=${dir}/${name}.wasm" "-DGZIP=${BANKDAY_GZIP}" "-DBROTLI=${BANKDAY_BROTLI}"
            -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/web_site.cmake"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${html}" "${CMAKE_CURRENT_SOURCE_DIR}/cmake/web_site.cmake" ${target}
    COMMENT "Writing ${page_name} and the compressed copies in ${dir}")
  add_custom_target(${target}_page ALL DEPENDS "${dir}/${page_name}")
endfunction()

bankday_web_program(bankday_web bankday "${BANKDAY_SITE_DIR}" web/main.cpp web/index.html index.html)
target_link_libraries(bankday_web PRIVATE app)
target_link_options(bankday_web PRIVATE
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1)

bankday_web_program(bankday_store_check store_check "${BANKDAY_CHECKS_DIR}"
  web/checks/store_check.cpp web/checks/store_check.html store_check.html)
