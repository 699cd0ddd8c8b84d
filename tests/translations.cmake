# The German translation, against the window and the program's command line.
tardivox_add_test(test_translations GUI SOURCES test_translations.cpp
    playbackfixtures.h toolfixtures.h wavbytes.h windowfixtures.h windowaccess.h)
target_compile_definitions(test_translations PRIVATE TARDIVOX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(test_translations tardivox)
