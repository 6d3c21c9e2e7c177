# The web version (emscripten, WebGL2): the same game code and GL renderer as
# native, built into one servable folder, build/web/site: index.html (our
# shell page), bankday.js and bankday.wasm (the player's build), and
# bankday-tools.js and bankday-tools.wasm (the same game with the driver,
# recordings, replay and bots, which the page loads only for ?autoplay,
# ?replay, ?debug and ?driver), each with its levels' part (.deferred.wasm,
# web_split.cmake). Fonts and sprites are compiled in, so the
# page downloads nothing else. No threads.
# build/web/checks holds the browser test's store check page and the
# benchmarks' bare WebGL2 page (web/checks).

set(BANKDAY_SITE_DIR "${CMAKE_BINARY_DIR}/site")
set(BANKDAY_CHECKS_DIR "${CMAKE_BINARY_DIR}/checks")
set(BANKDAY_WEB_LIBRARY "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/web_library.js")
set(BANKDAY_WEB_DISPLAY_LIBRARY "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/web_display.js")

# Browser platform layer: main loop, canvas and WebGL2 context, pointer input,
# localStorage store; it draws with the GL renderer (bankday_gl, window.cmake).
file(GLOB WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_library(engine_web STATIC ${WEB_PLATFORM_SOURCES})
target_link_libraries(engine_web PUBLIC bankday_gl)
target_compile_options(engine_web PRIVATE ${BANKDAY_WARNINGS})

find_program(BANKDAY_GZIP gzip REQUIRED)
find_program(BANKDAY_WASM_OPT wasm-opt REQUIRED)  # binaryen, which emscripten itself runs
find_program(BANKDAY_BROTLI brotli)  # optional: without it only .gz copies are written
# The closure compiler shortens the script emscripten writes (--closure 1):
# the native build of the version emscripten 3.1.6 was made with, pinned in
# package.json (npm ci, which scripts/setup runs), so no Java is needed.
set(BANKDAY_CLOSURE_COMPILER "${CMAKE_CURRENT_SOURCE_DIR}/node_modules/google-closure-compiler-linux/compiler")
if(NOT EXISTS "${BANKDAY_CLOSURE_COMPILER}")
  message(FATAL_ERROR "The web build needs the closure compiler in node_modules: run scripts/setup (npm ci)")
endif()
set(BANKDAY_CLOSURE_EXTERNS "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/closure_externs.js")
find_program(BANKDAY_WEB_NODE node REQUIRED)  # emscripten runs it too
include(cmake/web_split.cmake)  # the player's levels in a module of their own

# The installable app's icons are rendered by the native game (its AppIcon
# scene): scripts/build passes its path.
set(BANKDAY_ICON_RENDERER "" CACHE FILEPATH "A native bankday that renders the web app's icons")
if(NOT BANKDAY_ICON_RENDERER)
  message(FATAL_ERROR "The web build needs BANKDAY_ICON_RENDERER, a native bankday for the icons: build with scripts/build web")
endif()
set(BANKDAY_ICONS)
foreach(size 180 192 512)
  set(icon "${BANKDAY_SITE_DIR}/icon-${size}.png")
  add_custom_command(OUTPUT "${icon}"
    COMMAND "${BANKDAY_ICON_RENDERER}" --scene AppIcon --screenshot "${icon}" --size ${size}x${size}
    DEPENDS "${BANKDAY_ICON_RENDERER}"
    COMMENT "Rendering the app icon ${size}x${size}")
  list(APPEND BANKDAY_ICONS "${icon}")
endforeach()

# The link options every program for the page shares. PLAIN_JS leaves the
# script as emscripten writes it by default (the benchmarks' bare page, the
# yardstick); the others have it shortened by the closure compiler.
function(bankday_web_link target name dir)
  cmake_parse_arguments(link "PLAIN_JS" "" "" ${ARGN})
  target_link_libraries(${target} PRIVATE engine_web)
  target_compile_options(${target} PRIVATE ${BANKDAY_WARNINGS})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${name}
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${dir}"
    LINK_DEPENDS "${BANKDAY_WEB_LIBRARY};${BANKDAY_WEB_DISPLAY_LIBRARY};${BANKDAY_CLOSURE_EXTERNS}"
    # emscripten's JavaScript optimiser needs Debian's acorn module; emcc
    # finds the closure compiler through EM_CLOSURE_COMPILER.
    RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs EM_CLOSURE_COMPILER=${BANKDAY_CLOSURE_COMPILER}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sFILESYSTEM=0
    -sMALLOC=emmalloc
    # Extensions are enabled one by one where used (web_canvas.cpp), which
    # also leaves emscripten's enable-them-all code out of bankday.js.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sGL_SUPPORT_SIMPLE_ENABLE_EXTENSIONS=0
    "-sEXPORTED_RUNTIME_METHODS=[ccall,cwrap]"
    "--js-library=${BANKDAY_WEB_LIBRARY}"
    "--js-library=${BANKDAY_WEB_DISPLAY_LIBRARY}")
  if(NOT link_PLAIN_JS)
    target_link_options(${target} PRIVATE
      # What the script reads from the page's Module, all other hooks left out
      # (the page's own ones, such as showMessage, are read by our libraries).
      "-sINCOMING_MODULE_JS_API=[canvas,instantiateWasm,onRuntimeInitialized,print,printErr,onAbort]"
      # Every browser the game runs in (WebGL2) has TextDecoder.
      -sTEXTDECODER=2
      # Nothing calls glGetError, so emscripten's own record of GL errors
      # is not needed.
      -sGL_TRACK_ERRORS=0
      # The libc++ built without exceptions, as our code is (CMakeLists.txt):
      # a throw stops the game through abort(), which the page reports.
      -fno-exceptions
      --closure 1
      "--closure-args=--externs=${BANKDAY_CLOSURE_EXTERNS}")
  endif()
  # emscripten's one size pass leaves more to find: running it again until
  # nothing shrinks takes 2.3 KB more off the gzipped game; rebuilding the
  # control flow first (flatten, rereloop) about 2 KB more.
  set(names)
  if(target IN_LIST BANKDAY_WEB_SPLIT)
    set(names -g)  # split by name afterwards (web_split.cmake)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${BANKDAY_WASM_OPT}" --flatten --rereloop -Oz -Oz --converge ${names} "${dir}/${name}.wasm" -o "${dir}/${name}.wasm"
    VERBATIM)
endfunction()

# A program for the page: <dir>/<name>.js + .wasm, the page <html> written
# next to it as <page_name> (with the wasm's size and files' addresses filled
# in), and a .gz (and .br) copy of each. OFFLINE_APP adds the installable
# app: manifest, icons and service worker. The page and sw.js are shortened
# as they are written, unless PLAIN_JS (as for bankday_web_link).
# TOOLS names a second program of the page's (its target), which the page
# loads instead for tests and bug reports. FETCHED_ATLAS: the program carries
# only the boot picture of the glyph atlas, and the page fetches the rest
# after its first frame (window.cmake).
function(bankday_web_program target name dir source html page_name)
  cmake_parse_arguments(web "OFFLINE_APP;PLAIN_JS;FETCHED_ATLAS" "TOOLS" "" ${ARGN})
  add_executable(${target} ${source})
  if(web_PLAIN_JS)
    bankday_web_link(${target} ${name} "${dir}" PLAIN_JS)
  else()
    bankday_web_link(${target} ${name} "${dir}")
  endif()
  set(served_files ${page_name} ${name}.js ${name}.wasm)
  set(offline_options)
  set(offline_inputs)
  set(offline_outputs)
  set(tools_options)
  set(minify_options)
  if(NOT web_PLAIN_JS)
    set(minify_options "-DNODE=${BANKDAY_WEB_NODE}" "-DCLOSURE=${BANKDAY_CLOSURE_COMPILER}")
  endif()
  if(web_TOOLS)
    get_target_property(tools_name ${web_TOOLS} OUTPUT_NAME)
    list(APPEND served_files ${tools_name}.js ${tools_name}.wasm)
    set(tools_options "-DTOOLS_JS=${dir}/${tools_name}.js" "-DTOOLS_WASM=${dir}/${tools_name}.wasm")
    if(web_TOOLS IN_LIST BANKDAY_WEB_SPLIT)
      list(APPEND served_files ${tools_name}.deferred.wasm)
      list(APPEND tools_options "-DTOOLS_DEFERRED_WASM=${dir}/${tools_name}.deferred.wasm")
    endif()
  endif()
  if(target IN_LIST BANKDAY_WEB_SPLIT)
    list(APPEND served_files ${name}.deferred.wasm)
    list(APPEND tools_options "-DDEFERRED_WASM=${dir}/${name}.deferred.wasm")
  endif()
  set(atlas_in)
  set(atlas_out)
  if(web_FETCHED_ATLAS)
    set_target_properties(${target} PROPERTIES BANKDAY_FETCHES_ATLAS ON)
    list(APPEND served_files ${name}.atlas)
    list(APPEND tools_options "-DATLAS=${BANKDAY_ATLAS_REST}")
    set(atlas_in "${BANKDAY_ATLAS_REST}")
    set(atlas_out "${dir}/${name}.atlas")
  endif()
  if(web_OFFLINE_APP)
    list(APPEND served_files manifest.webmanifest sw.js)
    string(REPLACE ";" "," icons "${BANKDAY_ICONS}")  # one argument on the command line
    set(offline_options "-DMANIFEST_IN=${CMAKE_CURRENT_SOURCE_DIR}/web/manifest.webmanifest"
        "-DWORKER_IN=${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js" "-DICONS=${icons}")
    set(offline_outputs "${dir}/manifest.webmanifest" "${dir}/sw.js")
    set(offline_inputs "${CMAKE_CURRENT_SOURCE_DIR}/web/manifest.webmanifest" "${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js"
        ${BANKDAY_ICONS})
  endif()
  set(compressed)
  foreach(served ${served_files})
    list(APPEND compressed "${dir}/${served}.gz")
    if(BANKDAY_BROTLI)
      list(APPEND compressed "${dir}/${served}.br")
    endif()
  endforeach()
  add_custom_command(
    OUTPUT "${dir}/${page_name}" ${offline_outputs} ${compressed} ${atlas_out}
    COMMAND ${CMAKE_COMMAND} "-DPAGE_IN=${CMAKE_CURRENT_SOURCE_DIR}/${html}" "-DPAGE_OUT=${dir}/${page_name}"
            "-DJS=${dir}/${name}.js" "-DWASM=${dir}/${name}.wasm" "-DGZIP=${BANKDAY_GZIP}" "-DBROTLI=${BANKDAY_BROTLI}"
            ${minify_options} ${offline_options} ${tools_options} -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/web_site.cmake"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${html}" "${CMAKE_CURRENT_SOURCE_DIR}/cmake/web_site.cmake"
            "${CMAKE_CURRENT_SOURCE_DIR}/cmake/minify.mjs" ${target}
            ${web_TOOLS} ${offline_inputs} ${atlas_in}
    COMMENT "Writing ${page_name} and the compressed copies in ${dir}")
  add_custom_target(${target}_page ALL DEPENDS "${dir}/${page_name}")
endfunction()

# The tools build: the player's game plus the driver, recordings, replay and
# bots, split as the player's is (its levels' bots go with the levels), so
# the tests that play it load the levels as a player's page does.
add_executable(bankday_web_tools web/main.cpp)
bankday_web_link(bankday_web_tools bankday-tools "${BANKDAY_SITE_DIR}")
target_compile_definitions(bankday_web_tools PRIVATE BANKDAY_WEB_TOOLS=1)
# And, as the player's, it has only the boot picture of the glyph atlas: the
# page fetches the rest (the player's bankday.atlas) after the first frame.
set_target_properties(bankday_web_tools PROPERTIES BANKDAY_FETCHES_ATLAS ON)
bankday_web_program(bankday_web bankday "${BANKDAY_SITE_DIR}" web/main.cpp web/index.html index.html OFFLINE_APP
  FETCHED_ATLAS TOOLS bankday_web_tools)
target_compile_definitions(bankday_web PRIVATE BANKDAY_WEB_TOOLS=0)
bankday_web_split(bankday_web)
bankday_web_split(bankday_web_tools)
bankday_web_split_covers(bankday_web bankday_web_tools)
foreach(game bankday_web bankday_web_tools)
  target_link_libraries(${game} PRIVATE app)
  target_link_options(${game} PRIVATE
    -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    # The page fetches the wasm itself: the script's own fetch goes.
    "--js-transform=${BANKDAY_WEB_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/trim_script.mjs")
  set_property(TARGET ${game} APPEND PROPERTY LINK_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/cmake/trim_script.mjs")
endforeach()

bankday_web_program(bankday_store_check store_check "${BANKDAY_CHECKS_DIR}"
  web/checks/store_check.cpp web/checks/store_check.html store_check.html)

# The benchmarks' yardstick: a bare page that only clears the screen.
bankday_web_program(bankday_bare bare "${BANKDAY_CHECKS_DIR}" web/checks/bare.cpp web/checks/bare.html bare.html
  PLAIN_JS)
target_link_options(bankday_bare PRIVATE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
