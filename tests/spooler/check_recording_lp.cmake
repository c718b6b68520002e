# The last test of the run: no test reached the spooler. Any call of lp that
# a test did not mean to make (a port of a ports.txt that was not the tests'
# own stand-in) is recorded in DIR/lp-calls by the recording lp.
#   cmake -DDIR=... -P check_recording_lp.cmake
if(NOT EXISTS "${DIR}/bin/lp")
  message(FATAL_ERROR "The recording lp ${DIR}/bin/lp was not made: the run's set-up did not run.")
endif()
if(EXISTS "${DIR}/lp-calls")
  file(READ "${DIR}/lp-calls" calls LIMIT 4000)
  message(FATAL_ERROR
    "lp was called during the tests, where the system's own would have printed. "
    "The calls as recorded in ${DIR}/lp-calls (each: its arguments, its size, its input):\n${calls}")
endif()
message(STATUS "No test called lp.")
