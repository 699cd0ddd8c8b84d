# Another program puts payloads of every kind on a real X server's clipboard.
add_executable(clipboard_filler clipboard_filler.cpp)
target_link_libraries(clipboard_filler PRIVATE Qt5::Gui)
tardivox_add_test(test_hostileclipboard X11 SOURCES test_hostileclipboard.cpp robustfixtures.h toolfixtures.h wavbytes.h windowfixtures.h)
add_dependencies(test_hostileclipboard clipboard_filler)
tardivox_add_test(test_failures GUI SOURCES test_failures.cpp robustfixtures.h toolfixtures.h wavbytes.h windowfixtures.h)
tardivox_add_test(test_wholesession GUI SOURCES test_wholesession.cpp robustfixtures.h toolfixtures.h wavbytes.h windowfixtures.h)
tardivox_add_test(test_sharedtemp GUI SOURCES test_sharedtemp.cpp robustfixtures.h toolfixtures.h wavbytes.h windowfixtures.h)
