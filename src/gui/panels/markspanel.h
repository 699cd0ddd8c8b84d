#ifndef TARDIVOX_MARKSPANEL_H
#define TARDIVOX_MARKSPANEL_H

#include <QWidget>

#include "core/practice/practicemarks.h"

class MarksEditor;
class QBoxLayout;
class QComboBox;
class QMenu;
class QPushButton;

// The loops and markers of the recording shown: a list of each, and the buttons that
// act on them. It shows the editor's marks and gives it what the user chooses, and asks
// the user for the names the editor needs.
class MarksPanel : public QWidget
{
    Q_OBJECT

public:
    explicit MarksPanel(MarksEditor *editor, QWidget *parent = nullptr);

    int currentLoop() const;
    int currentMarker() const;

    QComboBox *loopsBox() const { return loops; }
    QComboBox *markersBox() const { return markers; }

    // Edit's Add Marker, the markers' and loops' steps, and Loops and Markers (this panel
    // shown). The actions are the window's own: their keys work anywhere in it.
    void addMenuActions(QMenu *edit, QWidget *window);

    // "0:42.5"
    static QString positionText(qint64 ms);

    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The editor's marks, with the entries it has chosen.
    void showMarks();
    void connectEditor();
    bool askName(const QString &title, const QString &suggested, QString *name);
    void fitButtonsToFont();
    QPushButton *button(const QString &text, const QString &name);
    void updateButtons();

    MarksEditor *marks;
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
