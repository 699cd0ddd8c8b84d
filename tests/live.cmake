# The live engine, heard through a PulseAudio daemon of the test's own.
tardivox_add_test(test_liveengine HEARD TIMEOUT 600 SOURCES test_liveengine.cpp soundfixtures.h toolfixtures.h wavbytes.h)
# Live playback in the real window, heard the same way.
tardivox_add_test(test_liveplayback GUI HEARD TIMEOUT 600 SOURCES test_liveplayback.cpp playbackfixtures.h soundfixtures.h toolfixtures.h wavbytes.h windowfixtures.h)
# The audio output going away while live playback plays, on the test's own PulseAudio daemon.
tardivox_add_test(test_outputlost GUI HEARD TIMEOUT 300 SOURCES test_outputlost.cpp playbackfixtures.h soundfixtures.h toolfixtures.h wavbytes.h windowfixtures.h)
# The live producer's output against the recording's own samples, with no audio output.
tardivox_add_test(test_liveproducer SOURCES test_liveproducer.cpp wavbytes.h)
