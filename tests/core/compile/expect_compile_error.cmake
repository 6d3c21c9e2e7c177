# Compiles SOURCE twice with the project's warning flags: as it is it must
# build; with -D${DEFINE} it must fail with a message matching EXPECT.
#   cmake -DCXX=... -DFLAGS="a|b" -DINCLUDE=... -DSOURCE=... -DDEFINE=... -DEXPECT=... -P this
string(REPLACE "|" ";" flags "${FLAGS}")
set(command "${CXX}" -std=c++20 -fsyntax-only ${flags} "-I${INCLUDE}" "${SOURCE}")

execute_process(COMMAND ${command} RESULT_VARIABLE good_status ERROR_VARIABLE good_errors)
if(NOT good_status EQUAL 0)
  message(FATAL_ERROR "The correct form of ${SOURCE} does not build:\n${good_errors}")
endif()

execute_process(COMMAND ${command} "-D${DEFINE}" RESULT_VARIABLE bad_status ERROR_VARIABLE bad_errors)
if(bad_status EQUAL 0)
  message(FATAL_ERROR "${SOURCE} with ${DEFINE} builds, but it must not")
endif()
if(NOT bad_errors MATCHES "${EXPECT}")
  message(FATAL_ERROR "${SOURCE} with ${DEFINE} fails, but not with '${EXPECT}':\n${bad_errors}")
endif()
message(STATUS "${SOURCE} with ${DEFINE} fails as it should")
