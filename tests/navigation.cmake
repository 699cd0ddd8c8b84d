tardivox_add_test(test_settingsfile SOURCES test_settingsfile.cpp)
tardivox_add_test(test_timeaxis SOURCES test_timeaxis.cpp)
tardivox_add_test(test_selection GUI SOURCES test_selection.cpp navfixtures.h wavbytes.h)
tardivox_add_test(test_zoom GUI SOURCES test_zoom.cpp navfixtures.h wavbytes.h)
