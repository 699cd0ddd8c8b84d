# What a screen reader reads: the program's at-spi tree, read by a client of the
# accessibility bus on a private session bus and X server.
find_program(SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT XVFB_RUN OR NOT DBUS_RUN_SESSION OR NOT SYSTEM_PYTHON3)
    message(WARNING "xvfb-run, dbus-run-session or /usr/bin/python3 not found: test_screenreader is not registered")
    return()
endif()
set(home ${CMAKE_CURRENT_BINARY_DIR}/home/test_screenreader)
file(MAKE_DIRECTORY ${home}/data ${home}/tmp ${home}/config)
add_test(NAME test_screenreader
    COMMAND ${XVFB_RUN} -a ${DBUS_RUN_SESSION} -- ${SYSTEM_PYTHON3}
        ${CMAKE_CURRENT_SOURCE_DIR}/test_screenreader.py $<TARGET_FILE:tardivox> ${home}/files)
set_tests_properties(test_screenreader PROPERTIES
    TIMEOUT 180
    ENVIRONMENT "XDG_DATA_HOME=${home}/data;XDG_CONFIG_HOME=${home}/config;TMPDIR=${home}/tmp;PULSE_SERVER=unix:${home}/no-sound-server;QT_LOGGING_RULES=qt.qpa.*=false")
