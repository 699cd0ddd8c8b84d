# What is heard, recorded from a PulseAudio daemon of the test's own.
tardivox_add_test(test_heard GUI HEARD SOURCES test_heard.cpp playbackfixtures.h soundfixtures.h tonecheck.h toolfixtures.h wavbytes.h windowfixtures.h)
