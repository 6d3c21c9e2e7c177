# The browser tests of the web version, run by ctest from the native build.
# Registered where their tools are: node, emscripten, Debian's Chromium and
# playwright-core (npm ci at the repository root). A fixture builds the web
# version first (scripts/build web, or web-ci when warnings are errors here),
# so ctest alone tests the current code.
find_program(BANKDAY_NODE node)
find_program(BANKDAY_EMXX em++)
set(BANKDAY_CHROMIUM /usr/lib/chromium/chromium)
if(BANKDAY_NODE AND BANKDAY_EMXX AND EXISTS "${BANKDAY_CHROMIUM}" AND EXISTS "${CMAKE_SOURCE_DIR}/node_modules/playwright-core")
  set(web_preset web)
  if(BANKDAY_WERROR)
    set(web_preset web-ci)
  endif()
  add_test(NAME browser_build COMMAND "${CMAKE_SOURCE_DIR}/scripts/build" ${web_preset} WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}")
  # The native game just built renders the web app's icons.
  set_tests_properties(browser_build PROPERTIES FIXTURES_SETUP web_build TIMEOUT 1200
    ENVIRONMENT "BANKDAY_ICON_RENDERER=$<TARGET_FILE:bankday>")
  foreach(name smoke store sound serve autoplay replay offline deferred)
    add_test(NAME browser_${name}
      COMMAND "${BANKDAY_NODE}" "tests/browser/${name}.mjs" "build/${web_preset}/site"
      WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}")
    # Generous: a two-core machine renders the software GPU slowly.
    set_tests_properties(browser_${name} PROPERTIES FIXTURES_REQUIRED web_build TIMEOUT 900
      ENVIRONMENT "BANKDAY_BINARY=$<TARGET_FILE:bankday>")
  endforeach()
  # The same autoplay in Firefox ESR and WebKitGTK (Debian's firefox-esr and
  # webkit2gtk-driver, which brings the MiniBrowser), each on its own Xvfb;
  # Firefox's first tap's sound with a real click (xdotool; skipped without).
  set(BANKDAY_FIREFOX /usr/bin/firefox-esr)
  set(BANKDAY_MINIBROWSER /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/webkit2gtk-4.1/MiniBrowser)
  find_program(BANKDAY_XVFB Xvfb)
  if(BANKDAY_XVFB AND EXISTS "${BANKDAY_FIREFOX}" AND EXISTS "${BANKDAY_MINIBROWSER}")
    add_test(NAME browser_engines
      COMMAND "${BANKDAY_NODE}" tests/browser/engines.mjs "build/${web_preset}/site"
      WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}")
    set_tests_properties(browser_engines PROPERTIES FIXTURES_REQUIRED web_build TIMEOUT 900
      ENVIRONMENT "BANKDAY_FIREFOX=${BANKDAY_FIREFOX};BANKDAY_MINIBROWSER=${BANKDAY_MINIBROWSER}")
  elseif(DEFINED ENV{CI})
    message(FATAL_ERROR "The browser tests need Xvfb, ${BANKDAY_FIREFOX} and ${BANKDAY_MINIBROWSER} (run scripts/setup)")
  else()
    message(STATUS "Firefox and WebKitGTK browser tests skipped: they need Xvfb, ${BANKDAY_FIREFOX} and ${BANKDAY_MINIBROWSER}")
  endif()
  # The download's budget: the gzipped files a player's page fetches stay
  # under the budget bench/web_size.mjs holds (the tools build, which only
  # tests and bug reports load, is not counted).
  add_test(NAME web_size_budget
    COMMAND "${BANKDAY_NODE}" bench/web_size.mjs "build/${web_preset}/site" --size-only --check
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}")
  set_tests_properties(web_size_budget PROPERTIES FIXTURES_REQUIRED web_build TIMEOUT 120)
elseif(DEFINED ENV{CI})
  # CI must run them: a missing tool there is a broken set-up, not a reason to skip.
  message(FATAL_ERROR "The browser tests need node, em++, ${BANKDAY_CHROMIUM} and `npm ci` (run scripts/setup)")
else()
  message(STATUS "Browser tests skipped: they need node, em++, ${BANKDAY_CHROMIUM} and `npm ci`")
endif()
