# Finishes a web program's folder after it links: writes its page with the
# wasm's size filled in (the loading indicator counts against it), then a
# gzip -9 copy and, where brotli is installed, a brotli copy of each file the
# page downloads, for web/serve.mjs (or any server) to send pre-compressed.
#   cmake -DPAGE_IN=.. -DPAGE_OUT=.. -DJS=.. -DWASM=.. -DGZIP=.. [-DBROTLI=..]
#         [-DTOOLS_JS=.. -DTOOLS_WASM=.. [-DTOOLS_DEFERRED_WASM=..]] [-DDEFERRED_WASM=..] [-DATLAS=..]
#         [-DMANIFEST_IN=.. -DWORKER_IN=.. -DICONS=a.png,b.png]
#         [-DNODE=.. -DCLOSURE=..] -P web_site.cmake
# With NODE and CLOSURE (the closure compiler) the page and sw.js are
# shortened as they are written (minify.mjs beside this file).
# TOOLS_JS and TOOLS_WASM are the tools build, which the page loads instead
# of JS and WASM for ?autoplay, ?replay, ?debug and ?driver. DEFERRED_WASM
# is the levels' code of WASM, which the page fetches after its first frame
# (cmake/web_split.cmake), and TOOLS_DEFERRED_WASM that of TOOLS_WASM.
# ATLAS is the rest of the glyph atlas (what the wasm's boot picture lacks),
# served beside it as <name>.atlas, which the page fetches after its first
# frame too.
# With MANIFEST_IN and WORKER_IN it also makes the installable, offline app:
# every file is addressed with its content's hash (bankday.wasm?v=1f0c…), so
# a browser or the service worker never mixes two builds; the manifest lists
# the icons (already rendered into the folder); sw.js lists what it keeps
# offline with each file's SHA-256, which it checks before keeping a file.
# The placeholder list holds empty values (no part, no tools build): keep them,
# or every pair after the first empty one is off by one.
cmake_policy(SET CMP0007 NEW)
get_filename_component(site "${PAGE_OUT}" DIRECTORY)

# Shortens a page or script just written, before its hash is taken.
function(minify file)
  if(DEFINED CLOSURE)
    execute_process(COMMAND "${NODE}" "${CMAKE_CURRENT_LIST_DIR}/minify.mjs" "${CLOSURE}" "${file}"
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "Shortening ${file} failed")
    endif()
  endif()
endfunction()

# "name?v=<16 hex of the file's SHA-256>", and the whole hash in <var>_SHA256.
function(versioned var file)
  file(SHA256 "${file}" sha)
  get_filename_component(name "${file}" NAME)
  string(SUBSTRING "${sha}" 0 16 short)
  set(${var} "${name}?v=${short}" PARENT_SCOPE)
  set(${var}_SHA256 "${sha}" PARENT_SCOPE)
endfunction()

versioned(js_url "${JS}")
versioned(wasm_url "${WASM}")
set(replacements __BANKDAY_JS__ "${js_url}" __BANKDAY_WASM__ "${wasm_url}")
set(served "${PAGE_OUT}" "${JS}" "${WASM}")
set(build_id "${js_url_SHA256}${wasm_url_SHA256}")
if(DEFINED TOOLS_JS)
  versioned(tools_js_url "${TOOLS_JS}")
  versioned(tools_wasm_url "${TOOLS_WASM}")
  file(SIZE "${TOOLS_WASM}" tools_wasm_bytes)
  list(APPEND replacements __BANKDAY_TOOLS_JS__ "${tools_js_url}" __BANKDAY_TOOLS_WASM__ "${tools_wasm_url}"
       __BANKDAY_TOOLS_WASM_BYTES__ "${tools_wasm_bytes}")
  list(APPEND served "${TOOLS_JS}" "${TOOLS_WASM}")
  string(APPEND build_id "${tools_js_url_SHA256}${tools_wasm_url_SHA256}")
else()
  # A page with no tools build loads its one program for every address.
  file(SIZE "${WASM}" tools_wasm_bytes)
  list(APPEND replacements __BANKDAY_TOOLS_JS__ "${js_url}" __BANKDAY_TOOLS_WASM__ "${wasm_url}"
       __BANKDAY_TOOLS_WASM_BYTES__ "${tools_wasm_bytes}")
endif()
# A file the page fetches after its first frame, served by its content's
# address: <name>_url and <name>_bytes, put into the page for __BANKDAY_<key>__
# and __BANKDAY_<key>_BYTES__.
macro(serve_fetched name file key)
  versioned(${name}_url "${file}")
  file(SIZE "${file}" ${name}_bytes)
  list(APPEND replacements __BANKDAY_${key}__ "${${name}_url}" __BANKDAY_${key}_BYTES__ "${${name}_bytes}")
  list(APPEND served "${file}")
  string(APPEND build_id "${${name}_url_SHA256}")
endmacro()

if(DEFINED DEFERRED_WASM)
  serve_fetched(deferred "${DEFERRED_WASM}" DEFERRED_WASM)
else()
  set(deferred_url "")
  set(deferred_bytes 0)
  list(APPEND replacements __BANKDAY_DEFERRED_WASM__ "" __BANKDAY_DEFERRED_WASM_BYTES__ "0")
endif()
if(DEFINED TOOLS_DEFERRED_WASM)
  serve_fetched(tools_deferred "${TOOLS_DEFERRED_WASM}" TOOLS_DEFERRED_WASM)
elseif(DEFINED TOOLS_JS)
  list(APPEND replacements __BANKDAY_TOOLS_DEFERRED_WASM__ "" __BANKDAY_TOOLS_DEFERRED_WASM_BYTES__ "0")
else()
  # As above: the one program, with its part if it has one.
  list(APPEND replacements __BANKDAY_TOOLS_DEFERRED_WASM__ "${deferred_url}"
       __BANKDAY_TOOLS_DEFERRED_WASM_BYTES__ "${deferred_bytes}")
endif()

if(DEFINED ATLAS)
  get_filename_component(program "${WASM}" NAME_WE)
  set(served_atlas "${site}/${program}.atlas")
  file(COPY_FILE "${ATLAS}" "${served_atlas}" ONLY_IF_DIFFERENT)
  serve_fetched(atlas "${served_atlas}" ATLAS)
else()
  list(APPEND replacements __BANKDAY_ATLAS_BYTES__ 0)  # the wasm has the whole atlas: nothing to fetch
endif()

if(DEFINED MANIFEST_IN)
  string(REPLACE "," ";" ICONS "${ICONS}")
  file(READ "${MANIFEST_IN}" manifest)
  foreach(icon ${ICONS})
    get_filename_component(icon_name "${icon}" NAME_WE)  # icon-192
    versioned(icon_url "${icon}")
    string(TOUPPER "${icon_name}" key)
    string(REPLACE "-" "_" key "${key}")
    string(REPLACE "__BANKDAY_${key}__" "${icon_url}" manifest "${manifest}")
    list(APPEND replacements "__BANKDAY_${key}__" "${icon_url}")
    string(APPEND build_id "${icon_url_SHA256}")
  endforeach()
  if(manifest MATCHES "__BANKDAY_[A-Z0-9_]+__")
    message(FATAL_ERROR "${MANIFEST_IN} names ${CMAKE_MATCH_0}, which is none of the icons given")
  endif()
  file(WRITE "${site}/manifest.webmanifest" "${manifest}")
  versioned(manifest_url "${site}/manifest.webmanifest")
  list(APPEND replacements __BANKDAY_MANIFEST__ "${manifest_url}")
  list(APPEND served "${site}/manifest.webmanifest")
  string(APPEND build_id "${manifest_url_SHA256}")
endif()

# The game's build: what the page loads, by content.
string(SHA256 build_id "${build_id}")
string(SUBSTRING "${build_id}" 0 16 build_id)
file(SIZE "${WASM}" wasm_bytes)
list(APPEND replacements __BANKDAY_WASM_BYTES__ "${wasm_bytes}" __BANKDAY_BUILD__ "${build_id}")

file(READ "${PAGE_IN}" page)
list(LENGTH replacements count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET replacements ${i} placeholder)
  list(GET replacements ${j} value)
  string(REPLACE "${placeholder}" "${value}" page "${page}")
endforeach()
if(page MATCHES "__BANKDAY_[A-Z0-9_]+__")
  message(FATAL_ERROR "${PAGE_IN} keeps ${CMAKE_MATCH_0}: a placeholder without its value")
endif()
file(WRITE "${PAGE_OUT}" "${page}")
minify("${PAGE_OUT}")

if(DEFINED WORKER_IN AND NOT DEFINED MANIFEST_IN)
  message(FATAL_ERROR "WORKER_IN needs MANIFEST_IN: the service worker keeps the manifest")
endif()
if(DEFINED WORKER_IN)
  # What the service worker keeps: the page, its script, wasm (both parts), atlas and manifest;
  # the tools build once a page has loaded it (a player never does). The
  # icons are left to the browser, which fetches them when installing.
  versioned(page_url "${PAGE_OUT}")
  set(files "")
  set(kept page_url js_url wasm_url manifest_url)
  if(DEFINED DEFERRED_WASM)
    list(APPEND kept deferred_url)
  endif()
  if(DEFINED ATLAS)
    list(APPEND kept atlas_url)
  endif()
  foreach(var ${kept})
    string(APPEND files "\n  ['${${var}}', '${${var}_SHA256}'],")
  endforeach()
  set(on_demand "")
  if(DEFINED TOOLS_JS)
    set(tools_files tools_js_url tools_wasm_url)
    if(DEFINED TOOLS_DEFERRED_WASM)
      list(APPEND tools_files tools_deferred_url)
    endif()
    foreach(var ${tools_files})
      string(APPEND on_demand "\n  ['${${var}}', '${${var}_SHA256}'],")
    endforeach()
  endif()
  string(SHA256 cache_id "${build_id}${page_url_SHA256}")
  string(SUBSTRING "${cache_id}" 0 16 cache_id)
  file(READ "${WORKER_IN}" worker)
  string(REPLACE "__BANKDAY_CACHE__" "bankday-${cache_id}" worker "${worker}")
  string(REPLACE "__BANKDAY_PAGE__" "${page_url}" worker "${worker}")
  string(REPLACE "__BANKDAY_FILES__" "[${files}\n]" worker "${worker}")
  string(REPLACE "__BANKDAY_ON_DEMAND__" "[${on_demand}\n]" worker "${worker}")
  file(WRITE "${site}/sw.js" "${worker}")
  minify("${site}/sw.js")
  list(APPEND served "${site}/sw.js")
endif()

foreach(file ${served})
  # -n: no name or time stamp inside, so a rebuild of the same file is the same bytes.
  execute_process(COMMAND "${GZIP}" -9 -n -k -f "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${file}")
  endif()
  if(BROTLI)
    execute_process(COMMAND "${BROTLI}" -q 11 -k -f "${file}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli failed on ${file}")
    endif()
  else()
    file(REMOVE "${file}.br")  # never serve a copy older than its file
  endif()
endforeach()
