tardivox_add_test(test_wavedit SOURCES test_wavedit.cpp wavbytes.h)
