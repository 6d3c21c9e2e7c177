# The layer check on small made-up trees: a clean one passes, and each wrong
# include below makes it fail, naming the file and the line.
#   cmake -DCHECK=<check_layers> -DWORK=<scratch dir> -P this
function(tree name)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  # A clean tree: every file includes only its own layer or those below.
  file(WRITE "${root}/src/platform/base/log.h" "#pragma once\n")
  file(WRITE "${root}/src/platform/store/store.h" "#include \"platform/base/log.h\"\n")
  file(WRITE "${root}/src/platform/core/engine.h" "#include \"platform/store/store.h\"\n")
  file(WRITE "${root}/src/platform/physics/physics.h" "#include \"platform/core/engine.h\"\n")
  file(WRITE "${root}/src/platform/gl/renderer.h" "#include \"platform/physics/physics.h\"\n")
  file(WRITE "${root}/src/platform/sdl/window.h" "#include \"platform/gl/renderer.h\"\n")
  file(WRITE "${root}/src/frame/level.h" "#include \"platform/physics/physics.h\"\n")
  file(WRITE "${root}/src/scenes/kit.h" "#include \"frame/level.h\"\n")
  file(WRITE "${root}/src/app/main.cpp" "#include \"scenes/kit.h\"\n#include \"platform/sdl/window.h\"\n")
  file(WRITE "${root}/tests/support/log_capture.h" "#include \"platform/base/log.h\"\n")
  file(WRITE "${root}/tests/support/game_fixture.h" "#include \"support/log_capture.h\"\n#include \"app/main.cpp\"\n")
  file(WRITE "${root}/tests/core/engine_test.cpp" "#include \"support/log_capture.h\"\n#include \"platform/core/engine.h\"\n")
  file(WRITE "${root}/tests/levels/level_test.cpp" "#include \"support/game_fixture.h\"\n")
  file(WRITE "${root}/tests/render/picture_test.cpp" "#include \"platform/sdl/window.h\"\n#include \"scenes/kit.h\"\n")
  set(root "${root}" PARENT_SCOPE)
endfunction()

tree(clean)
execute_process(COMMAND "${CHECK}" "${root}" RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "A clean tree fails the check:\n${errors}")
endif()

# file | what it includes | what the report must say
set(cases
  "src/platform/core/bad.h|scenes/kit.h|src/platform/core/bad.h:2: platform/core may not include \"scenes/kit.h\" (scenes)"
  "src/platform/store/bad.cpp|platform/core/engine.h|platform/store may not include \"platform/core/engine.h\""
  "src/frame/bad.cpp|platform/gl/renderer.h|frame may not include \"platform/gl/renderer.h\""
  "src/scenes/bad.cpp|app/main.cpp|scenes may not include \"app/main.cpp\""
  "src/levels/bad.cpp|scenes/kit.h|levels may not include \"scenes/kit.h\""
  "src/platform/gl/bad.cpp|platform/sdl/window.h|platform/gl may not include \"platform/sdl/window.h\""
  "tests/core/bad_test.cpp|support/game_fixture.h|tests/core/bad_test.cpp:2: platform/core may not include \"support/game_fixture.h\""
  "tests/frame/bad_test.cpp|scenes/kit.h|frame may not include \"scenes/kit.h\"")
set(n 0)
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 bad_file)
  list(GET parts 1 bad_include)
  list(GET parts 2 expected)
  math(EXPR n "${n} + 1")
  tree(case${n})
  file(WRITE "${root}/${bad_file}" "// a wrong include on line 2\n#include \"${bad_include}\"\n")
  execute_process(COMMAND "${CHECK}" "${root}" RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(status EQUAL 0)
    message(FATAL_ERROR "${bad_file} including ${bad_include} passes the check")
  endif()
  string(FIND "${errors}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${bad_file} including ${bad_include}: the report does not say\n  ${expected}\nbut:\n${errors}")
  endif()
  if(NOT errors MATCHES "1 wrong includes")
    message(FATAL_ERROR "${bad_file} including ${bad_include}: more than the one wrong include reported:\n${errors}")
  endif()
endforeach()
message(STATUS "the check passed a clean tree and caught ${n} wrong includes")
