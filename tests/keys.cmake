# The table of actions with keys, and the keys on the real window with their dialog.
tardivox_add_test(test_keybindings SOURCES test_keybindings.cpp)
tardivox_add_test(test_shortcuts GUI SOURCES test_shortcuts.cpp playbackfixtures.h toolfixtures.h wavbytes.h windowfixtures.h)
tardivox_add_test(test_soundfilters GUI SOURCES test_soundfilters.cpp playbackfixtures.h soundfixtures.h windowfixtures.h windowaccess.h)
