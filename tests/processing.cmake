tardivox_add_test(test_toolcommands SOURCES test_toolcommands.cpp)
tardivox_add_test(test_toolrunner SOURCES test_toolrunner.cpp toolfixtures.h)
tardivox_add_test(test_processthread SOURCES test_processthread.cpp toolfixtures.h wavbytes.h)
tardivox_add_test(test_workspace SOURCES test_workspace.cpp)
tardivox_add_test(test_tooldialogs GUI SOURCES test_tooldialogs.cpp toolfixtures.h wavbytes.h)
tardivox_add_test(test_shutdown GUI SOURCES test_shutdown.cpp toolfixtures.h windowaccess.h)
# Runs the program itself.
add_dependencies(test_shutdown tardivox)
