# What `cmake --install` gives a desktop: the entry, the metainfo, the icons and the
# link in bin, installed into a folder below the test's own. Needs the built program.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
    message(WARNING "desktop-file-validate or appstreamcli not found: test_desktopinstall is not registered")
    return()
endif()
set(home ${CMAKE_CURRENT_BINARY_DIR}/home/test_desktopinstall)
file(MAKE_DIRECTORY ${home}/cache)
add_test(NAME test_desktopinstall
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/test_desktopinstall.sh
        ${CMAKE_BINARY_DIR} ${home}/prefix $<TARGET_FILE:tardivox> ${PROJECT_VERSION})
set_tests_properties(test_desktopinstall PROPERTIES
    TIMEOUT 120
    ENVIRONMENT "XDG_CACHE_HOME=${home}/cache")
