#ifndef TARDIVOX_SOUNDDIALOG_H
#define TARDIVOX_SOUNDDIALOG_H

#include <QDialog>

#include "core/filters/filtersettings.h"

class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
class RecordingSession;
struct SoundSettings;

// The filters' controls, changed while playing: every change goes to the session at once,
// and the dialog shows what the session holds (also what keys and menus change).
class SoundDialog : public QDialog
{
    Q_OBJECT

public:
    SoundDialog(RecordingSession *session, QWidget *parent);

private:
    void buildControls();
    void showFilters(const FilterSettings &filters);
    FilterSettings fromControls() const;
    void controlChanged();
    void presetChosen(int index);

    RecordingSession *m_session;
    QComboBox *m_channels = nullptr;
    QComboBox *m_centre = nullptr;
    QSlider *m_amount = nullptr;
    QLabel *m_amountText = nullptr;
    QSpinBox *m_bass = nullptr;
    QComboBox *m_preset = nullptr;
    QSpinBox *m_lowCut = nullptr;
    QSpinBox *m_highCut = nullptr;
    bool m_showing = false;
};

#endif // TARDIVOX_SOUNDDIALOG_H
