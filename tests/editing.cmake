tardivox_add_test(test_wavedit SOURCES test_wavedit.cpp wavbytes.h)
# An edit, Undo or Redo on a thread of its own: progress, cancel, and nothing left behind.
tardivox_add_test(test_editjob SOURCES test_editjob.cpp wavbytes.h)
# The edit stack's steps as the edit controller runs and records them, without a window.
tardivox_add_test(test_editcontroller SOURCES test_editcontroller.cpp wavbytes.h)
tardivox_add_test(test_editing GUI SOURCES test_editing.cpp wavbytes.h windowaccess.h)
# Audio to and from other programs as a WAV file or a list of one file.
tardivox_add_test(test_sharedclipboard GUI SOURCES test_sharedclipboard.cpp wavbytes.h windowaccess.h)
tardivox_add_test(test_actionstates GUI SOURCES test_actionstates.cpp navfixtures.h wavbytes.h windowaccess.h windowfixtures.h)
tardivox_add_test(test_saveas GUI SOURCES test_saveas.cpp toolfixtures.h wavbytes.h windowaccess.h)

# Two running instances exchange audio through a real X server's clipboard.
add_executable(clipboard_peer clipboard_peer.cpp windowaccess.h)
target_link_libraries(clipboard_peer PRIVATE tardivox_gui)
tardivox_stage_runtime_files(clipboard_peer)
tardivox_add_test(test_clipboard_x11 X11 SOURCES test_clipboard_x11.cpp wavbytes.h)
add_dependencies(test_clipboard_x11 clipboard_peer)
# Edits keep the speed, pitch, processor and volume, and process the new state at them.
tardivox_add_test(test_editcontrols GUI SOURCES test_editcontrols.cpp playbackfixtures.h robustfixtures.h toolfixtures.h wavbytes.h windowfixtures.h)
# A long edit, Undo or Redo runs off the window's thread, with progress and Cancel.
tardivox_add_test(test_editprogress GUI SOURCES test_editprogress.cpp navfixtures.h toolfixtures.h wavbytes.h windowaccess.h windowfixtures.h)
# A line saved on its own as heard, and the name it is offered under.
tardivox_add_test(test_lineclips GUI SOURCES test_lineclips.cpp toolfixtures.h wavbytes.h windowaccess.h windowfixtures.h)
