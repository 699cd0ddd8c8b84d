tardivox_add_test(test_wavedit SOURCES test_wavedit.cpp wavbytes.h)
tardivox_add_test(test_editing GUI SOURCES test_editing.cpp wavbytes.h)
tardivox_add_test(test_saveas GUI SOURCES test_saveas.cpp toolfixtures.h wavbytes.h)
