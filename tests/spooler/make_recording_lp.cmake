# The set-up of the whole test run: an lp that records every call instead of
# printing, in DIR/bin, which every test has first on its PATH. A test that
# means to call lp names its own record in INV_TEST_LP_RECORD; every other
# call lands in DIR/lp-calls, which the last test of the run reads.
#   cmake -DDIR=... -DSTAND_IN=.../print_stand_in -P make_recording_lp.cmake
file(MAKE_DIRECTORY "${DIR}/bin")
file(REMOVE "${DIR}/lp-calls")
file(WRITE "${DIR}/bin/lp"
  "#!/bin/sh\n"
  "# Stands in for the system's lp while the tests run: it records, never prints.\n"
  "exec '${STAND_IN}' \"\${INV_TEST_LP_RECORD:-${DIR}/lp-calls}\" \"$@\"\n")
file(CHMOD "${DIR}/bin/lp" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
# The desktop's opener likewise: an xdg-open that records what it got and
# opens nothing, so that no test (the random-key monkey's Alt+O among them)
# ever reaches a real viewer. A test that means to look names its own record
# in INV_TEST_XDG_OPEN_RECORD.
file(REMOVE "${DIR}/xdg-open-calls")
file(WRITE "${DIR}/bin/xdg-open"
  "#!/bin/sh\n"
  "# Stands in for the desktop's xdg-open while the tests run: it records, never opens.\n"
  "printf '%s\\n' \"$*\" >> \"\${INV_TEST_XDG_OPEN_RECORD:-${DIR}/xdg-open-calls}\"\n")
file(CHMOD "${DIR}/bin/xdg-open" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
