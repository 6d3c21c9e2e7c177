# The player's web build in two: bankday.wasm, what the boot scene and the
# engine run, which the page needs for its first frame, and
# bankday.deferred.wasm, the levels' code (scene builders, level logic,
# hints), which the page fetches after its first frame. A level asked for
# before it is in waits (web/main.cpp). The tools build is split alike, so
# its tests play the levels as the player's page loads them.
# Binaryen's wasm-split cuts the module by function name: the program is
# linked with its names kept (--profiling-funcs), the size pass keeps them
# (web.cmake), cmake/deferred_functions.py lists the levels' functions, and
# the split writes both modules without names. In the first module each
# level function becomes an import from "l" (the page gives ones that fail
# loudly); the deferred module, made with the first one's exports (its
# imports from "p"), puts the real functions into the shared table.
# (One-letter namespaces: each import names its own, about 870 of them.)

find_program(BANKDAY_WASM_SPLIT wasm-split REQUIRED)  # binaryen, beside wasm-opt
find_package(Python3 REQUIRED COMPONENTS Interpreter)  # emscripten runs on it too

# The targets web.cmake links with names kept and splits.
set(BANKDAY_WEB_SPLIT bankday_web bankday_web_tools)

function(bankday_web_split target)
  get_target_property(name ${target} OUTPUT_NAME)
  get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  set(wasm "${dir}/${name}.wasm")
  set(deferred "${dir}/${name}.deferred.wasm")
  set(list "${CMAKE_CURRENT_BINARY_DIR}/${name}.deferred.txt")
  target_link_options(${target} PRIVATE --profiling-funcs)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/cmake/deferred_functions.py")
  # Features every browser with WebGL2 has; wasm-split needs mutable globals
  # to share the stack pointer with the deferred module.
  set(features --enable-mutable-globals --enable-sign-ext)
  # Both shrunk once more after the split (the table keeps its slots: it is
  # shared, so binaryen leaves its contents and the calls through it alone).
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_SOURCE_DIR}/cmake/deferred_functions.py"
            "${BANKDAY_WASM_OPT}" "${wasm}" "${CMAKE_CURRENT_SOURCE_DIR}" "${list}"
    COMMAND "${BANKDAY_WASM_SPLIT}" ${features} "${wasm}" "--split-funcs=@${list}" --export-prefix=%
            --placeholder-namespace=l --import-namespace=p
            -o1 "${wasm}" -o2 "${deferred}"
    COMMAND "${BANKDAY_WASM_OPT}" ${features} -Oz --converge "${wasm}" -o "${wasm}"
    COMMAND "${BANKDAY_WASM_OPT}" ${features} -Oz "${deferred}" -o "${deferred}"
    BYPRODUCTS "${deferred}"
    VERBATIM)
endfunction()

# The tools build's part holds every function the player's part does, so the
# browser tests, which play the tools build, load the levels as players do.
function(bankday_web_split_covers player tools)
  get_target_property(player_name ${player} OUTPUT_NAME)
  get_target_property(tools_name ${tools} OUTPUT_NAME)
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${tools_name}.covers.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_SOURCE_DIR}/cmake/deferred_functions.py" --covers
            "${CMAKE_CURRENT_BINARY_DIR}/${player_name}.deferred.txt" "${CMAKE_CURRENT_BINARY_DIR}/${tools_name}.deferred.txt"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${player} ${tools} "${CMAKE_CURRENT_SOURCE_DIR}/cmake/deferred_functions.py"
    COMMENT "Checking that the tools build defers what the player's does")
  add_custom_target(${tools}_covers ALL DEPENDS "${stamp}")
endfunction()
