#ifndef TARDIVOX_SENTENCEDIALOG_H
#define TARDIVOX_SENTENCEDIALOG_H

#include <QDialog>

#include "core/analysis/sentencefinder.h"

class QDoubleSpinBox;

// Asks how Find Sentences tells a pause: the level and the shortest pause. It opens with the
// defaults; Return takes them.
class SentenceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SentenceDialog(QWidget *parent = nullptr);

    SentenceSettings settings() const;

private:
    QDoubleSpinBox *addField(const char *name, const QString &label, const QString &suffix, double min, double max,
                             double step, int decimals);

    QDoubleSpinBox *level = nullptr;
    QDoubleSpinBox *pause = nullptr;
};

#endif // TARDIVOX_SENTENCEDIALOG_H
