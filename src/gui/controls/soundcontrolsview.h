#ifndef TARDIVOX_SOUNDCONTROLSVIEW_H
#define TARDIVOX_SOUNDCONTROLSVIEW_H

#include <QObject>

#include <functional>

#include "core/processing/soundsettings.h"
#include "core/view/controlstate.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QWidget;
class RecordingSession;
struct Processor;

// The widgets of the form the sound settings are shown in. The processor buttons are the
// children of window named in processors.h.
struct SoundControlWidgets {
    QSlider *speedSlider = nullptr;
    QSlider *pitchSlider = nullptr;
    QSlider *volumeSlider = nullptr;
    QLineEdit *speedField = nullptr;
    QLineEdit *pitchField = nullptr;
    QLineEdit *volumeField = nullptr;
    QWidget *window = nullptr;
};

// What the controls set off that other parts of the window own.
struct SoundControlHooks {
    // The recording processed anew at the controls' settings, in the background.
    std::function<void()> process;
    // Live playback hears the controls anew.
    std::function<void()> liveChanged;
    // The user set the speed (the practice record's speed follows).
    std::function<void()> speedTouched;
    std::function<bool()> isLive;
    std::function<void(int percent)> setPlayerVolume;
    // What is heard is taken to be settings.
    std::function<void(const SoundSettings &)> setHeard;
    std::function<void()> focusPlot;
};

// The speed, pitch and volume sliders and fields and the processor buttons as a view of the
// recording session's SoundSettings: they show them and write what the user sets to it.
class SoundControlsView : public QObject
{
    Q_OBJECT

public:
    SoundControlsView(const SoundControlWidgets &widgets, RecordingSession *session, SoundControlHooks hooks,
                      QObject *parent = nullptr);

    // How the controls are being used.
    ControlState &state() { return m_state; }
    QPushButton *processorButton(const Processor &processor) const;
    void setModeButtonStyles(int method);
    // The sliders, the fields, the processor buttons and the volume show settings.
    void draw(const SoundSettings &settings);
    // The session takes the speed, pitch and processor of settings, and the controls show them.
    void showSettings(const SoundSettings &settings);
    // Neutral speed and pitch in the sliders and the fields, the processor kept.
    void resetSpeedAndPitch();
    // The same for a recording just loaded, of which nothing processed is heard yet.
    void resetForNewRecording();
    // Finer Engine and Keep Formants: heard at once live, else processed anew.
    void switchEngineOption(bool SoundSettings::*option, bool on);
    // Their actions, in menu and in the window (their keys work wherever the focus is in it).
    // finerChosen: the user switched Finer Engine, the choice for recordings opened later too.
    void addEngineActions(QMenu *menu, std::function<void(bool on)> finerChosen);
    // The fields as wide as their widest text in the present font.
    void fitFieldsToFont();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectWidgets();
    void connectProcessorButtons();
    // A field's text, as it is typed, becomes the session's without redrawing anything.
    void typeSettings(const std::function<void()> &set);
    void settingsChanged(const SoundSettings &settings, const SoundSettings &before);
    void showFieldText(QLineEdit *field, const QString &text);
    void speedSliderMoved(int value);
    void pitchSliderMoved(int value);
    void volumeSliderMoved(int value);
    void volumeSliderReleased();
    void volumeEdited();
    void speedEdited();
    void pitchEdited();
    void switchProcessingMethod(int method);

    SoundControlWidgets m_widgets;
    RecordingSession *m_session = nullptr;
    SoundControlHooks m_hooks;
    ControlState m_state;
    // Made with the window's menus, after the first draw.
    QAction *m_finerAction = nullptr;
    QAction *m_formantsAction = nullptr;
};

#endif // TARDIVOX_SOUNDCONTROLSVIEW_H
