# The live engine, heard through a PulseAudio daemon of the test's own.
tardivox_add_test(test_liveengine SOURCES test_liveengine.cpp soundfixtures.h toolfixtures.h wavbytes.h)
