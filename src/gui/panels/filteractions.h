#ifndef TARDIVOX_FILTERACTIONS_H
#define TARDIVOX_FILTERACTIONS_H

#include <QObject>
#include <QPointer>

#include "core/processing/soundsettings.h"
#include "gui/dialogs/sounddialog.h"

class QAction;
class QActionGroup;
class QMenu;
class QWidget;
class RecordingSession;

// The Playback menu's filters: the Channels submenu, Remove Centre and Centre Only, and
// Sound... for the rest. They write to the session and show what it holds.
class FilterActions : public QObject
{
    Q_OBJECT

public:
    // The actions are the window's own (so their keys work anywhere in it and the key
    // bindings find them by name), listed in menu.
    FilterActions(RecordingSession *session, QMenu *menu, QWidget *window);

    SoundDialog *dialog() const { return m_dialog; }

private:
    void addChannelActions(QMenu *menu);
    void addCentreActions(QMenu *menu);
    void showSettings(const SoundSettings &settings);
    void setCentre(CentreMode mode, bool on);
    void openDialog();

    RecordingSession *m_session;
    QWidget *m_window;
    QActionGroup *m_channels = nullptr;
    QAction *m_removeCentre = nullptr;
    QAction *m_centreOnly = nullptr;
    QPointer<SoundDialog> m_dialog;
};

#endif // TARDIVOX_FILTERACTIONS_H
