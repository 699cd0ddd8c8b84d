tardivox_add_test(test_analysis SOURCES test_analysis.cpp wavbytes.h)
