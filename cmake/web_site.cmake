# Finishes a web program's folder after it links: writes its page with the
# wasm's size filled in (the loading indicator counts against it), then a
# gzip -9 copy and, where brotli is installed, a brotli copy of each file the
# page downloads, for web/serve.mjs (or any server) to send pre-compressed.
#   cmake -DPAGE_IN=.. -DPAGE_OUT=.. -DJS=.. -DWASM=.. -DGZIP=.. [-DBROTLI=..] -P web_site.cmake
file(SIZE "${WASM}" wasm_bytes)
file(READ "${PAGE_IN}" page)
string(REPLACE "__BANKDAY_WASM_BYTES__" "${wasm_bytes}" page "${page}")
file(WRITE "${PAGE_OUT}" "${page}")

foreach(served "${PAGE_OUT}" "${JS}" "${WASM}")
  # -n: no name or time stamp inside, so a rebuild of the same file is the same bytes.
  execute_process(COMMAND "${GZIP}" -9 -n -k -f "${served}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${served}")
  endif()
  if(BROTLI)
    execute_process(COMMAND "${BROTLI}" -q 11 -k -f "${served}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli failed on ${served}")
    endif()
  else()
    file(REMOVE "${served}.br")  # never serve a copy older than its file
  endif()
endforeach()
