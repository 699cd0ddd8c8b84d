# Subtitles: the files and streams read, and the lines as the recording's state.
tardivox_add_test(test_subtitles SOURCES test_subtitles.cpp)
tardivox_add_test(test_srtwriter SOURCES test_srtwriter.cpp)
tardivox_add_test(test_embeddedsubtitles SOURCES test_embeddedsubtitles.cpp tonecheck.h toolfixtures.h wavbytes.h)
tardivox_add_test(test_sessionlines SOURCES test_sessionlines.cpp)
# The watch for a line's end, fed the playhead's positions.
tardivox_add_test(test_linepractice SOURCES test_linepractice.cpp)
tardivox_add_test(test_transcriptwindow GUI SOURCES test_transcriptwindow.cpp toolfixtures.h wavbytes.h windowaccess.h windowfixtures.h)
# The line actions heard through a PulseAudio daemon of the test's own.
tardivox_add_test(test_linesheard GUI HEARD TIMEOUT 300 SOURCES test_linesheard.cpp playbackfixtures.h soundfixtures.h toolfixtures.h wavbytes.h windowfixtures.h)
# The translation under the lines and Hide Text in the window.
tardivox_add_test(test_linetextwindow GUI SOURCES test_linetextwindow.cpp windowaccess.h windowfixtures.h)
tardivox_add_test(test_sentenceswindow GUI SOURCES test_sentenceswindow.cpp wavbytes.h windowaccess.h windowfixtures.h)
