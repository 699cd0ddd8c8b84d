tardivox_add_test(test_analysis SOURCES test_analysis.cpp wavbytes.h)
tardivox_add_test(test_transcriber GUI SOURCES test_transcriber.cpp navfixtures.h wavbytes.h windowaccess.h windowfixtures.h)
tardivox_add_test(test_sentencefinder SOURCES test_sentencefinder.cpp toolfixtures.h wavbytes.h)
