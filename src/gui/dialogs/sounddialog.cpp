/*
 * Shows the session's filters and sends each change straight back to it. A control's signal leads
 * to controlChanged() or presetChosen(), which build a full FilterSettings and pass it to the
 * session; settingsChanged then brings the session's filters to showFilters(), which writes them
 * to the controls. m_showing breaks the circle: while it is true, signals from the controls are
 * ignored. The dialog keeps no filters of its own, so the session must be there as long as the
 * dialog is used.
 */
#include "gui/dialogs/sounddialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/session/recordingsession.h"

namespace {

QSpinBox *frequencyBox(QWidget *parent, const QString &none)
{
    auto *box = new QSpinBox(parent);
    box->setRange(0, 20000);
    box->setSingleStep(10);
    box->setSuffix(QStringLiteral(" Hz"));
    // 0 is no cut at all.
    box->setSpecialValueText(none);
    return box;
}

} // namespace

SoundDialog::SoundDialog(RecordingSession *session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("soundDialog"));
    setWindowTitle(tr("Sound"));
    // The controls must exist before showFilters() can write to them, whether called below or by
    // the signal.
    buildControls();
    connect(session, &RecordingSession::settingsChanged, this,
            [this](const SoundSettings &settings) { showFilters(settings.filters); });
    showFilters(session->settings().filters);
}

void SoundDialog::buildControls()
{
    auto *form = new QFormLayout;
    m_channels = new QComboBox(this);
    // fromControls() casts the index to ChannelMode and showFilters() casts back, so the items
    // must keep the order of the enum's values. The same holds for CentreMode below.
    m_channels->addItems({tr("Stereo"), tr("Left Only"), tr("Right Only"), tr("Mono"), tr("Swap")});
    m_centre = new QComboBox(this);
    m_centre->addItems({tr("Normal"), tr("Remove Centre"), tr("Centre Only")});
    m_amount = new QSlider(Qt::Horizontal, this);
    m_amount->setRange(0, 100);
    m_amountText = new QLabel(this);
    auto *amountRow = new QHBoxLayout;
    amountRow->addWidget(m_amount, 1);
    amountRow->addWidget(m_amountText);
    m_bass = new QSpinBox(this);
    m_bass->setRange(0, 1000);
    m_bass->setSingleStep(10);
    m_bass->setSuffix(QStringLiteral(" Hz"));
    m_preset = new QComboBox(this);
    for (const BandPreset &preset : bandPresets())
        m_preset->addItem(tr(preset.name));
    // Custom comes after the presets, so its index equals bandPresets().size(); presetChosen() and
    // showFilters() count on that.
    m_preset->addItem(tr("Custom"));
    m_lowCut = frequencyBox(this, tr("Off"));
    m_highCut = frequencyBox(this, tr("Off"));

    // control gets the label's mnemonic and the accessible name. row, where set, goes into the
    // form in its place: the amount's slider shares its line with the percentage text.
    const struct {
        QString label;
        QWidget *control;
        QLayout *row;
    } rows[] = {
        {tr("C&hannels:"), m_channels, nullptr}, {tr("&Centre:"), m_centre, nullptr},
        {tr("&Amount:"), m_amount, amountRow},   {tr("Keep &bass below:"), m_bass, nullptr},
        {tr("&Band:"), m_preset, nullptr},       {tr("&Low cut:"), m_lowCut, nullptr},
        {tr("&High cut:"), m_highCut, nullptr},
    };
    for (const auto &row : rows) {
        auto *label = new QLabel(row.label, this);
        label->setBuddy(row.control);
        row.control->setAccessibleName(QString(row.label).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
        if (row.row)
            form->addRow(label, row.row);
        else
            form->addRow(label, row.control);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Reset, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    // Reset does not touch the controls; they follow when the session reports its new settings.
    connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, this,
            [this] { m_session->chooseFilters(FilterSettings()); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Connected only after the lists are filled: adding the first item moves a combo box from
    // index -1 to 0, and that signal would send half-built controls to the session.
    for (QComboBox *box : {m_channels, m_centre})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &SoundDialog::controlChanged);
    connect(m_preset, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &SoundDialog::presetChosen);
    connect(m_amount, &QSlider::valueChanged, this, &SoundDialog::controlChanged);
    for (QSpinBox *box : {m_bass, m_lowCut, m_highCut})
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &SoundDialog::controlChanged);
}

FilterSettings SoundDialog::fromControls() const
{
    // Starting from the session's filters keeps any field that has no control here. The preset is
    // not read, as it only stands for the two cuts.
    FilterSettings filters = m_session->settings().filters;
    filters.channels = ChannelMode(m_channels->currentIndex());
    filters.centre = CentreMode(m_centre->currentIndex());
    filters.centreAmount = m_amount->value();
    filters.keepBassBelowHz = m_bass->value();
    filters.lowCutHz = m_lowCut->value();
    filters.highCutHz = m_highCut->value();
    return filters;
}

void SoundDialog::controlChanged()
{
    if (!m_showing)
        m_session->chooseFilters(fromControls());
}

void SoundDialog::presetChosen(int index)
{
    // Index -1 is no choice, and the index after the last preset is Custom; choosing Custom leaves
    // the cuts as they are.
    if (m_showing || index < 0 || index >= bandPresets().size())
        return;
    FilterSettings filters = fromControls();
    // The preset's cuts replace those read from the boxes, while the other filters stay as shown.
    filters.lowCutHz = bandPresets().at(index).lowCutHz;
    filters.highCutHz = bandPresets().at(index).highCutHz;
    m_session->chooseFilters(filters);
}

void SoundDialog::showFilters(const FilterSettings &filters)
{
    // Without the flag, the first setter that changes a control would send a mix back: going from
    // Stereo at 40 to Mono at 80, the channel box would signal while the slider still stood at 40.
    m_showing = true;
    m_channels->setCurrentIndex(int(filters.channels));
    m_centre->setCurrentIndex(int(filters.centre));
    m_amount->setValue(filters.centreAmount);
    // The text is written only here, so a slider move shows in it once the session has reported
    // the change.
    m_amountText->setText(tr("%1 %").arg(filters.centreAmount));
    m_bass->setValue(qRound(filters.keepBassBelowHz));
    m_lowCut->setValue(qRound(filters.lowCutHz));
    m_highCut->setValue(qRound(filters.highCutHz));
    // Custom stands unless both cuts equal a preset's exactly. With four presets, Custom is index
    // 4 and a match gives 0 to 3; of two equal presets the later one is shown.
    int preset = bandPresets().size(); // Custom
    for (int i = 0; i < bandPresets().size(); ++i) {
        if (bandPresets().at(i).lowCutHz == filters.lowCutHz && bandPresets().at(i).highCutHz == filters.highCutHz)
            preset = i;
    }
    m_preset->setCurrentIndex(preset);
    // The amount and the bass matter only while the centre is changed.
    m_amount->setEnabled(filters.centre != CentreMode::Normal);
    // Narrower than the amount: with Centre Only the slider works but the bass box stays disabled.
    m_bass->setEnabled(filters.centre == CentreMode::RemoveCentre);
    m_showing = false;
}
