tardivox_add_test(test_mainwindow GUI SOURCES test_mainwindow.cpp windowaccess.h)
tardivox_add_test(test_startupchoice SOURCES test_startupchoice.cpp)
tardivox_add_test(test_about GUI SOURCES test_about.cpp)
add_dependencies(test_mainwindow tardivox)
