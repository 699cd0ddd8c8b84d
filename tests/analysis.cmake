tardivox_add_test(test_analysis SOURCES test_analysis.cpp wavbytes.h)
tardivox_add_test(test_transcriber GUI SOURCES test_transcriber.cpp wavbytes.h windowaccess.h windowfixtures.h)
tardivox_add_test(test_notestrip SOURCES test_notestrip.cpp wavbytes.h)
tardivox_add_test(test_notestripview GUI SOURCES test_notestripview.cpp wavbytes.h windowaccess.h windowfixtures.h)
