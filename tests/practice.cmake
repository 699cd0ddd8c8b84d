tardivox_add_test(test_practicemarks SOURCES test_practicemarks.cpp practicefixtures.h)
tardivox_add_test(test_practicerecord SOURCES test_practicerecord.cpp practicefixtures.h)
# The record as the recording's session keeps it, without a window.
tardivox_add_test(test_sessionrecord SOURCES test_sessionrecord.cpp practicefixtures.h)
# The markers and loops as the marks editor changes them, without a window.
tardivox_add_test(test_markseditor SOURCES test_markseditor.cpp)
tardivox_add_test(test_practiceschedule SOURCES test_practiceschedule.cpp practicefixtures.h)
# A window of its own process, which the record tests kill or run beside one of theirs.
add_executable(practice_peer practice_peer.cpp windowaccess.h)
target_link_libraries(practice_peer PRIVATE tardivox_gui)
tardivox_stage_runtime_files(practice_peer)
tardivox_add_test(test_practicewindow GUI SOURCES test_practicewindow.cpp practicefixtures.h windowfixtures.h)
add_dependencies(test_practicewindow practice_peer)
tardivox_add_test(test_practicerun SOURCES test_practicerun.cpp practicefixtures.h)
# The practice loop in the window, with processed files.
tardivox_add_test(test_practiceloop GUI SOURCES test_practiceloop.cpp practicefixtures.h playbackfixtures.h toolfixtures.h wavbytes.h windowfixtures.h)
# A practice loop heard through a PulseAudio daemon of the test's own, as test_liveplayback.
tardivox_add_test(test_practiceheard GUI HEARD TIMEOUT 600 SOURCES test_practiceheard.cpp practicefixtures.h playbackfixtures.h soundfixtures.h toolfixtures.h wavbytes.h windowfixtures.h)
# Shadowing's plan and runner, without a window.
tardivox_add_test(test_shadowing SOURCES test_shadowing.cpp)
# Shadowing started and ended in the window.
tardivox_add_test(test_shadowingwindow GUI SOURCES test_shadowingwindow.cpp wavbytes.h windowaccess.h windowfixtures.h)
