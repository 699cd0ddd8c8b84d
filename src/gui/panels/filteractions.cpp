/*
 * Builds the channel, centre and sound entries and keeps their check marks in step with the
 * session. A click on a channel or centre entry copies the session's filters, changes its own part
 * and hands the whole back through chooseFilters; showSettings sets the checks when
 * settingsChanged is emitted. Clicks are taken from triggered, which setChecked does not emit, so
 * showing a setting does not write it back.
 */
#include "gui/panels/filteractions.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

#include "core/session/recordingsession.h"
#include "gui/dialogs/sounddialog.h"

namespace {

// One entry of the Channels submenu: the mode it chooses, its object name and its untranslated
// text.
struct ChannelChoice {
    ChannelMode mode;
    const char *name;
    const char *text;
};

// In menu order. The macro only marks the texts for translation; tr() looks them up when the
// actions are made, so the context here must stay the class's name.
const ChannelChoice channelChoices[] = {
    {ChannelMode::Stereo, "actionChannelsStereo", QT_TRANSLATE_NOOP("FilterActions", "&Stereo")},
    {ChannelMode::LeftOnly, "actionChannelsLeft", QT_TRANSLATE_NOOP("FilterActions", "&Left Only")},
    {ChannelMode::RightOnly, "actionChannelsRight", QT_TRANSLATE_NOOP("FilterActions", "&Right Only")},
    {ChannelMode::Mono, "actionChannelsMono", QT_TRANSLATE_NOOP("FilterActions", "&Mono")},
    {ChannelMode::Swap, "actionChannelsSwap", QT_TRANSLATE_NOOP("FilterActions", "S&wap")},
};

} // namespace

FilterActions::FilterActions(RecordingSession *session, QMenu *menu, QWidget *window)
    : QObject(window)
    , m_session(session)
    , m_window(window)
{
    // One submenu: the Playback menu has no letters left for them.
    menu->addSeparator();
    QMenu *channels = menu->addMenu(tr("Cha&nnels"));
    channels->setObjectName(QStringLiteral("menu_Channels"));
    addChannelActions(channels);
    channels->addSeparator();
    addCentreActions(channels);
    channels->addSeparator();
    auto *sound = new QAction(tr("So&und..."), m_window);
    sound->setObjectName(QStringLiteral("actionSoundFilters"));
    connect(sound, &QAction::triggered, this, &FilterActions::openDialog);
    m_window->addAction(sound);
    channels->addAction(sound);
    connect(session, &RecordingSession::settingsChanged, this, &FilterActions::showSettings);
    // Only now do the channel group and both centre actions exist, which showSettings uses without
    // a null check.
    showSettings(session->settings());
}

void FilterActions::addChannelActions(QMenu *channels)
{
    m_channels = new QActionGroup(this);
    for (const ChannelChoice &choice : channelChoices) {
        auto *action = new QAction(tr(choice.text), m_window);
        action->setObjectName(QLatin1String(choice.name));
        action->setCheckable(true);
        action->setData(int(choice.mode));
        m_channels->addAction(action);
        m_window->addAction(action);
        channels->addAction(action);
        const ChannelMode mode = choice.mode;
        connect(action, &QAction::triggered, this, [this, mode] {
            FilterSettings filters = m_session->settings().filters;
            filters.channels = mode;
            m_session->chooseFilters(filters);
        });
    }
}

void FilterActions::addCentreActions(QMenu *menu)
{
    const auto add = [this, menu](const char *name, const QString &text, CentreMode mode) {
        auto *action = new QAction(text, m_window);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        m_window->addAction(action);
        menu->addAction(action);
        connect(action, &QAction::triggered, this, [this, mode](bool on) { setCentre(mode, on); });
        return action;
    };
    // These two are in no group: a second click on the checked one must switch it off, which an
    // exclusive group would prevent.
    m_removeCentre = add("actionRemoveCentre", tr("Remove &Centre"), CentreMode::RemoveCentre);
    m_centreOnly = add("actionCentreOnly", tr("Centre &Only"), CentreMode::CentreOnly);
}

// Both actions write the one centre field, so switching one on replaces the other, and switching
// either off gives Normal. An amount of 0 becomes 100 when switching on; 40 stays 40.
void FilterActions::setCentre(CentreMode mode, bool on)
{
    FilterSettings filters = m_session->settings().filters;
    filters.centre = on ? mode : CentreMode::Normal;
    // Switched on at no amount would change nothing the user can hear.
    if (on && filters.centreAmount == 0)
        filters.centreAmount = 100;
    m_session->chooseFilters(filters);
}

void FilterActions::showSettings(const SoundSettings &settings)
{
    const FilterSettings &filters = settings.filters;
    for (QAction *action : m_channels->actions())
        action->setChecked(action->data().toInt() == int(filters.channels));
    m_removeCentre->setChecked(filters.centre == CentreMode::RemoveCentre);
    m_centreOnly->setChecked(filters.centre == CentreMode::CentreOnly);
}

void FilterActions::openDialog()
{
    // Made on first use and kept. m_dialog is a QPointer, so it reads null again if the dialog was
    // deleted, and a new one is made.
    if (!m_dialog)
        m_dialog = new SoundDialog(m_session, m_window);
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}
