#ifndef TARDIVOX_MARKSPANEL_H
#define TARDIVOX_MARKSPANEL_H

#include <QWidget>

#include "core/practice/practicemarks.h"

class QBoxLayout;
class QComboBox;
class QPushButton;

// The loops and markers of the recording shown: a list of each, and the buttons that
// act on them. It only shows the marks and asks; the window changes them.
class MarksPanel : public QWidget
{
    Q_OBJECT

public:
    explicit MarksPanel(QWidget *parent = nullptr);

    // Keeps the entry chosen in each list where it is still there.
    void showMarks(const PracticeMarks &marks);
    int currentLoop() const;
    int currentMarker() const;

    QComboBox *loopsBox() const { return loops; }
    QComboBox *markersBox() const { return markers; }

    // "0:42.5"
    static QString positionText(qint64 ms);

    QSize minimumSizeHint() const override;

signals:
    void loopChosen(int index);
    void saveLoopRequested();
    void renameLoopRequested(int index);
    void removeLoopRequested(int index);
    void markerChosen(int index);
    void addMarkerRequested();
    void renameMarkerRequested(int index);
    void removeMarkerRequested(int index);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitButtonsToFont();
    QPushButton *button(const QString &text, const QString &name);
    void updateButtons();

    QBoxLayout *rows = nullptr;
    QBoxLayout *loopsRow = nullptr;
    QBoxLayout *markersRow = nullptr;
    QComboBox *loops = nullptr;
    QComboBox *markers = nullptr;
    QPushButton *renameLoop = nullptr;
    QPushButton *removeLoop = nullptr;
    QPushButton *renameMarker = nullptr;
    QPushButton *removeMarker = nullptr;
};

#endif // TARDIVOX_MARKSPANEL_H
