/*
 * Fills an about box from its form and lets the user open web pages and the licence text from it.
 * The constructor turns the labels named in a static table into links, which the labels open
 * themselves. showFor() keeps one box per window and reuses it.
 */
#include "gui/dialogs/aboutform.h"
#include "ui_aboutform.h"

#include "gui/resourceinit.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QUrl>

const AboutLink AboutForm::links[7] = {
    {"lblQt", "https://www.qt.io/", "Qt"},
    {"lblQCustomPlot", "https://www.qcustomplot.com/", "Emanuel Eichhammer"},
    {"lblPVAuthor", "https://breakfastquay.com/rubberband/", "Rubber Band Audio"},
    {"lblSOLAAuthor", "https://www.surina.net/soundtouch/", "SoundTouch"},
    {"lblFFMpeg", "https://ffmpeg.org/", "FFmpeg"},
    // The icons were drawn for this program and share its licence.
    {"lblIcons1", "https://www.gnu.org/licenses/gpl-3.0.html", "Tardivox"},
    {"lblIcons2", "https://www.gnu.org/licenses/gpl-3.0.html", QT_TRANSLATE_NOOP("AboutForm", "Project")},
};

AboutForm::AboutForm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::AboutForm)
{
    initTardivoxResources();
    ui->setupUi(this);
    // CustomizeWindowHint takes away the default title bar buttons; only the title is asked for.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    ui->lblAppName->setStyleSheet(QStringLiteral("font-weight: bold; font:14pt;"));
    ui->lblCredits->setStyleSheet(QStringLiteral("text-decoration: underline;"));

    for (const AboutLink &link : links) {
        // Each objectName has to belong to a QLabel in the form, since the pointer is used as it
        // comes.
        auto *label = findChild<QLabel *>(QLatin1String(link.objectName));
        label->setText(QStringLiteral("<a href=\"") + QLatin1String(link.target) + QStringLiteral("\">") + tr(link.text)
                       + QStringLiteral("</a>"));
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::TextBrowserInteraction);
        label->setOpenExternalLinks(true);
    }

    ui->lblImage->setPixmap(QPixmap(QStringLiteral(":img/icon_128x128.png")));
    ui->lblImage->setScaledContents(true);
}

AboutForm::~AboutForm()
{
    delete ui;
}

// setupUi() connects this slot by its name, so it and btnLicense must be renamed together.
void AboutForm::on_btnLicense_clicked()
{
    // Beside the program, since the main window made its folder the current one.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("license.txt"))));
}

void AboutForm::showFor(QWidget *window)
{
    auto *form = window->findChild<AboutForm *>(QString(), Qt::FindDirectChildrenOnly);
    if (!form)
        form = new AboutForm(window);
    // Closing the box only hides it: window still owns it for the next call.
    form->exec();
}
