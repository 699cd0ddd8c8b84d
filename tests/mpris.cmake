# Media keys and desktop players: the window on a session bus of the test's own.
tardivox_add_test(test_mpris GUI DBUS SOURCES test_mpris.cpp playbackfixtures.h toolfixtures.h wavbytes.h windowfixtures.h)
add_dependencies(test_mpris tardivox)
target_compile_definitions(test_mpris PRIVATE TARDIVOX_DESKTOP_ENTRY="${CMAKE_SOURCE_DIR}/resources/tardivox.desktop")
