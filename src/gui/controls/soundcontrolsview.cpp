#include "gui/controls/soundcontrolsview.h"

#include <QAction>
#include <QDebug>
#include <QEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStyle>

#include "core/processing/processors.h"
#include "core/session/recordingsession.h"
#include "core/view/controlmapping.h"
#include "core/view/localenumber.h"
#include "gui/dialogs/decimalvalidator.h"
#include "gui/palettestyles.h"

namespace {
// Room for widest and one character more, inside the field's frame and margins.
void fitFieldWidth(QLineEdit *field, const QString &widest)
{
    const QFontMetrics metrics = field->fontMetrics();
    const QMargins margins = field->textMargins();
    const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    field->setFixedWidth(metrics.horizontalAdvance(widest) + metrics.averageCharWidth() + margins.left()
                         + margins.right() + 2 * frame + 6);
}
} // namespace

SoundControlsView::SoundControlsView(const SoundControlWidgets &widgets, RecordingSession *session,
                                     SoundControlHooks hooks, QObject *parent)
    : QObject(parent), m_widgets(widgets), m_session(session), m_hooks(std::move(hooks))
{
    m_widgets.volumeField->setValidator(new QIntValidator(0, 100, m_widgets.window));
    // As a practice record never changed has it, so that opening a file leaves none behind.
    m_widgets.volumeSlider->setValue(defaultVolumePercent);
    m_widgets.volumeField->setText(QString::number(defaultVolumePercent));
    // The speed is a whole percent: a fraction typed with either separator is rounded.
    m_widgets.speedField->setValidator(new DecimalValidator(0.0, 999.0, 1, m_widgets.window));
    m_widgets.pitchField->setValidator(new DecimalValidator(-999.0, 999.0, 2, m_widgets.window));
    for (QSlider *slider : {m_widgets.speedSlider, m_widgets.pitchSlider})
        slider->installEventFilter(this);
    connectWidgets();
    connectProcessorButtons();
    fitFieldsToFont();
}

void SoundControlsView::connectWidgets()
{
    connect(m_session, &RecordingSession::settingsChanged, this, &SoundControlsView::settingsChanged);
    connect(m_widgets.speedSlider, &QSlider::valueChanged, this, &SoundControlsView::speedSliderMoved);
    connect(m_widgets.pitchSlider, &QSlider::valueChanged, this, &SoundControlsView::pitchSliderMoved);
    connect(m_widgets.volumeSlider, &QSlider::valueChanged, this, &SoundControlsView::volumeSliderMoved);
    connect(m_widgets.volumeSlider, &QSlider::sliderReleased, this, &SoundControlsView::volumeSliderReleased);
    connect(m_widgets.volumeField, &QLineEdit::editingFinished, this, &SoundControlsView::volumeEdited);
    connect(m_widgets.speedField, &QLineEdit::editingFinished, this, &SoundControlsView::speedEdited);
    connect(m_widgets.pitchField, &QLineEdit::editingFinished, this, &SoundControlsView::pitchEdited);
    // What is typed is the speed or pitch; the sliders, the engine and processing hear of it
    // when the field is left, as they always have.
    connect(m_widgets.speedField, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_state.drawing)
            typeSettings([this, &text] { m_session->setSpeed(speedPercentFromText(text)); });
    });
    connect(m_widgets.pitchField, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_state.drawing)
            typeSettings([this, &text] { m_session->setPitch(pitchSemitonesFromText(text)); });
    });
}

bool SoundControlsView::eventFilter(QObject *watched, QEvent *event)
{
    // Processing waits for the slider's release.
    if (event->type() == QEvent::MouseButtonRelease && !m_state.resetting && m_state.changed) {
        m_hooks.process();
        m_hooks.focusPlot();
    }
    return QObject::eventFilter(watched, event);
}

void SoundControlsView::fitFieldsToFont()
{
    fitFieldWidth(m_widgets.volumeField, QStringLiteral("100"));
    fitFieldWidth(m_widgets.speedField, QStringLiteral("999"));
    fitFieldWidth(m_widgets.pitchField, QStringLiteral("-12.5"));
}

QPushButton *SoundControlsView::processorButton(const Processor &processor) const
{
    return m_widgets.window->findChild<QPushButton *>(QLatin1String(processor.buttonName));
}

void SoundControlsView::connectProcessorButtons()
{
    for (const Processor &processor : processors()) {
        QPushButton *button = processorButton(processor);
        if (!button)
            continue;
        button->installEventFilter(m_widgets.window);
        const int method = processor.method;
        connect(button, &QPushButton::clicked, this, [this, method] { switchProcessingMethod(method); });
    }
}

void SoundControlsView::setModeButtonStyles(int method)
{
    if (!findProcessor(method)) {
        qDebug() << "Invalid processing method in MainWindow::setModeButtonStyles()";
        return;
    }
    for (const Processor &processor : processors()) {
        if (QPushButton *button = processorButton(processor))
            button->setStyleSheet(modeButtonStyle(processor.method == method, m_widgets.window->palette()));
    }
}

void SoundControlsView::typeSettings(const std::function<void()> &set)
{
    const bool wasTyping = m_state.typing;
    m_state.typing = true;
    set();
    m_state.typing = wasTyping;
}

void SoundControlsView::settingsChanged(const SoundSettings &settings, const SoundSettings &before)
{
    // The field typed in shows what it holds; the rest follows at its editingFinished.
    if (m_state.typing)
        return;
    draw(settings);
    if (!m_hooks.isLive())
        return;
    if (!settings.sameProcessing(before) || settings.filters != before.filters)
        m_hooks.liveChanged();
    if (settings.volume != before.volume)
        m_hooks.setPlayerVolume(settings.volume);
}

void SoundControlsView::draw(const SoundSettings &settings)
{
    const bool wasResetting = m_state.resetting;
    const bool wasDrawing = m_state.drawing;
    m_state.resetting = true;
    m_state.drawing = true;
    m_widgets.speedSlider->setValue(speedSliderForPercent(settings.speed));
    m_widgets.pitchSlider->setValue(pitchSliderForSemitones(settings.pitch));
    // A typed value between two slider positions leaves its slider where it is: the fields
    // show the values exactly.
    const QString speedText = QString::number(settings.speed);
    if (m_widgets.speedField->text() != speedText)
        m_widgets.speedField->setText(speedText);
    const QString pitchText = localeNumber(settings.pitch);
    if (m_widgets.pitchField->text() != pitchText)
        m_widgets.pitchField->setText(pitchText);
    setModeButtonStyles(settings.method);
    if (m_finerAction) {
        m_finerAction->setChecked(settings.finer);
        m_formantsAction->setChecked(settings.formants);
    }
    m_widgets.volumeSlider->setValue(settings.volume);
    const QString volumeText = QString::number(settings.volume);
    if (m_widgets.volumeField->text() != volumeText)
        m_widgets.volumeField->setText(volumeText);
    m_state.drawing = wasDrawing;
    m_state.resetting = wasResetting;
}

void SoundControlsView::showFieldText(QLineEdit *field, const QString &text)
{
    const bool wasDrawing = m_state.drawing;
    m_state.drawing = true;
    field->setText(text);
    m_state.drawing = wasDrawing;
}

void SoundControlsView::speedSliderMoved(int value)
{
    const QString text = speedTextForSlider(value);
    // Drawn from the session: the field is set next, and the settings are there already.
    if (m_state.drawing) {
        if (text != m_widgets.speedField->text())
            m_state.changed = true;
        return;
    }
    // Only the settings follow the drag (live playback too); processing waits for the release.
    if (m_session->setSpeed(text.toInt())) {
        m_state.changed = true;
        if (!m_state.resetting)
            m_hooks.speedTouched();
    } else {
        draw(m_session->settings());
    }
}

void SoundControlsView::pitchSliderMoved(int value)
{
    const double semitones = value * 0.5;
    if (m_state.drawing) {
        if (pitchTextForSlider(value) != m_widgets.pitchField->text())
            m_state.changed = true;
        return;
    }
    if (m_session->setPitch(semitones))
        m_state.changed = true;
    else
        draw(m_session->settings());
}

void SoundControlsView::volumeSliderMoved(int value)
{
    // The players hear of it at the release, the live engine at once.
    if (!m_state.drawing)
        m_session->setVolume(value);
}

void SoundControlsView::volumeSliderReleased()
{
    m_hooks.setPlayerVolume(m_session->settings().volume);
    m_hooks.focusPlot();
}

void SoundControlsView::volumeEdited()
{
    bool ok = false;
    const int volume = m_widgets.volumeField->text().toInt(&ok, 10);
    if (ok && volume >= 0 && volume <= 100) {
        m_session->setVolume(volume);
        m_hooks.setPlayerVolume(volume);
    }
    m_hooks.focusPlot();
}

void SoundControlsView::speedEdited()
{
    // The session holds what was typed, clamped; the field shows it so.
    const int percent = m_session->settings().speed;
    // A typed fraction shows as the whole percent it was rounded to.
    if (m_widgets.speedField->text() != QString::number(percent))
        showFieldText(m_widgets.speedField, QString::number(percent));
    m_hooks.speedTouched();
    // A speed between two slider positions stays as typed and is used at the next processing.
    const int position = speedSliderForPercent(percent);
    if (position != m_widgets.speedSlider->value()) {
        m_widgets.speedSlider->setValue(position);
        m_hooks.process();
    } else if (m_hooks.isLive()) {
        // Live playback hears a speed typed between two slider positions at once.
        m_hooks.liveChanged();
    }
    m_hooks.focusPlot();
}

void SoundControlsView::pitchEdited()
{
    const double semitones = m_session->settings().pitch;
    if (pitchSemitonesFromText(m_widgets.pitchField->text()) != semitones)
        showFieldText(m_widgets.pitchField, localeNumber(semitones));
    const int position = pitchSliderForSemitones(semitones);
    if (position != m_widgets.pitchSlider->value()) {
        m_widgets.pitchSlider->setValue(position);
        m_hooks.process();
    } else if (m_hooks.isLive()) {
        m_hooks.liveChanged();
    }
    m_hooks.focusPlot();
}

void SoundControlsView::switchProcessingMethod(int method)
{
    if (!m_session->setMethod(method))
        return;
    if (m_hooks.isLive()) {
        m_hooks.focusPlot();
        return;
    }
    // Neutral settings sound the same with either processor.
    const SoundSettings settings = m_session->settings();
    if (settings.speed != 100 || settings.pitch != 0.0)
        m_hooks.process();
    m_hooks.focusPlot();
}

void SoundControlsView::switchEngineOption(bool SoundSettings::*option, bool on)
{
    SoundSettings settings = m_session->settings();
    settings.*option = on;
    if (!m_session->setSound(settings) || m_hooks.isLive())
        return;
    // Only the phase vocoder has engines, and the recording itself needs none.
    if (processorFor(settings.method).liveBackend == LiveBackend::RubberBand && !settings.isNeutral())
        m_hooks.process();
}

void SoundControlsView::addEngineActions(QMenu *menu, std::function<void(bool on)> finerChosen)
{
    const auto add = [this, menu](const char *name, const QString &text, bool on) {
        auto *action = new QAction(text, m_widgets.window);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        action->setChecked(on);
        m_widgets.window->addAction(action);
        menu->addAction(action);
        return action;
    };
    m_finerAction = add("actionFinerEngine", tr("Finer En&gine"), m_session->settings().finer);
    connect(m_finerAction, &QAction::triggered, this, [this, finerChosen](bool on) {
        finerChosen(on);
        switchEngineOption(&SoundSettings::finer, on);
    });
    m_formantsAction = add("actionKeepFormants", tr("Keep Fo&rmants"), m_session->settings().formants);
    connect(m_formantsAction, &QAction::triggered, this,
            [this](bool on) { switchEngineOption(&SoundSettings::formants, on); });
}

void SoundControlsView::showSettings(const SoundSettings &settings)
{
    const bool wasResetting = m_state.resetting;
    m_state.resetting = true;
    // Shown anew and, live, heard even when the settings stay: a field may hold text
    // typed since.
    if (!m_session->setSound(settings)) {
        draw(m_session->settings());
        if (m_hooks.isLive())
            m_hooks.liveChanged();
    }
    m_state.resetting = wasResetting;
}

void SoundControlsView::resetSpeedAndPitch()
{
    SoundSettings neutral;
    neutral.method = m_session->settings().method;
    // The engine is no speed or pitch: it stays.
    neutral.finer = m_session->settings().finer;
    neutral.formants = m_session->settings().formants;
    showSettings(neutral);
}

void SoundControlsView::resetForNewRecording()
{
    resetSpeedAndPitch();
    // Kept per recording, like the speed: its record, if any, sets them again.
    m_session->setFilters(FilterSettings());
    m_hooks.setHeard(m_session->settings());
}
