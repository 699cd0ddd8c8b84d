#ifndef TARDIVOX_ABOUTFORM_H
#define TARDIVOX_ABOUTFORM_H

#include <QDialog>
#include <QString>

namespace Ui {
class AboutForm;
}

struct AboutLink {
    const char *objectName;
    const char *target;
    const char *text;
};

// Name, version and credits of the program, with a button that opens the licence.
class AboutForm : public QDialog
{
    Q_OBJECT

public:
    explicit AboutForm(QWidget *parent = nullptr);
    ~AboutForm() override;

    // The one box of window, made the first time: a new one each time would stay in memory
    // until the window closes.
    static void showFor(QWidget *window);

    // The link labels, in the order they are turned into links.
    static const AboutLink links[7];

private slots:
    void on_btnLicense_clicked();

private:
    Ui::AboutForm *ui;
};

#endif // TARDIVOX_ABOUTFORM_H
