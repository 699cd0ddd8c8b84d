#include "core/session/actionstates.h"

#include "core/playback/playbacksession.h"
#include "core/session/recordingsession.h"

namespace {

// Only the processed snippet is there; the full render of its settings is not.
bool previewOnly(const PlaybackSession &playback)
{
    return playback.isSnippetHeard() && !playback.isRenderReady();
}

bool resetPossible(const ActionStates::Sources &in)
{
    // Live playback hears the controls themselves.
    const SoundSettings heard = in.playback->isLive() ? in.recording->settings() : in.playback->heardSettings();
    return !heard.isNeutral() || in.flags.zoomedSinceReset;
}

} // namespace

bool ActionStates::selectionMade(const RecordingSession &recording, bool selectionDragging)
{
    // Its ends may still be in either order while the drag is under way.
    return !selectionDragging && recording.hasSelection();
}

ActionStates ActionStates::of(const Sources &in)
{
    ActionStates states;
    const bool selected = selectionMade(*in.recording, in.selectionDragging);
    // One step of the edit stack at a time, and none while another recording is opened.
    const bool idle = !in.busy;
    // The whole recording (Select All) can only be copied.
    states.editSelection = idle && selected && !in.recording->wholeSelection();
    states.copy = selected;
    states.paste = idle && in.flags.clipboardHasAudio;

    const HistoryActions undoRedo = in.recording->editActions();
    states.undoText = undoRedo.undoText;
    states.undo = idle && undoRedo.undoEnabled;
    states.redoText = undoRedo.redoText;
    states.redo = idle && undoRedo.redoEnabled;

    // A refused Save As stays refused while only the preview of the settings is there.
    states.save = in.recordingLoaded && !(in.flags.saveRefused && previewOnly(*in.playback));
    states.reset = resetPossible(in);
    // Tags are collected only when a recording is opened.
    states.fileInfo = !in.recording->infoLines().isEmpty();
    states.offerFirstRecent = in.flags.offerFirstRecent;

    states.zoomIn = in.recording->view()->canZoomIn();
    states.zoomOut = in.recording->view()->canZoomOut();
    states.zoomToSelection = selected;
    return states;
}
