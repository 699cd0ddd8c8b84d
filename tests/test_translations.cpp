// The program in German: the translation file is complete and keeps what the code needs of
// each text (its placeholders, a mnemonic), the window and its dialogs show no English,
// the German menus' mnemonics are unique, the keys stay, numbers are shown and read in the
// locale's format, and the command line's help is German too.
#include "playbackfixtures.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>

#include "core/practice/practiceschedule.h"
#include "core/view/keybindings.h"
#include "core/view/localenumber.h"
#include "core/view/timelabel.h"
#include "core/view/translations.h"
#include "gui/dialogs/aboutform.h"
#include "gui/dialogs/fileinfodialog.h"
#include "gui/dialogs/practicedialog.h"
#include "gui/dialogs/shortcutsdialog.h"
#include "gui/dialogs/sounddialog.h"

using namespace pb;

namespace {

// One message element of the translation file. The type is empty for a finished translation;
// otherwise it is the attribute's text, such as "unfinished" or "vanished".
struct TsMessage {
    QString context;
    QString source;
    QString translation;
    QString type;
};

// Reads the file as a stream in one pass. The error is written only on failure, so the caller
// passes an empty string and tests it afterwards. With malformed XML the messages read so far are
// returned along with the error.
QList<TsMessage> readTsFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QList<TsMessage> messages;
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            // A context gives its name once, before its messages, so the name is kept for all
            // messages up to the next one.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Starts afresh, so that no text of the message before is carried over.
            message = TsMessage{context, QString(), QString(), QString()};
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // A translation may hold child elements, as plural forms do, and without this option
            // the reader would take them for an error. Trimming makes a translation of nothing but
            // spaces count as empty.
            message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            messages.append(message);
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

QStringList placeholders(const QString &text)
{
    // The L only asks for the locale's number format, so it is dropped and "%L1" equals "%1". The
    // list is sorted because a translation may change the order: "%2 of %L1" gives "%1", "%2".
    // Repeated ones stay in the list, so losing one of two is noticed.
    static const QRegularExpression arg(QStringLiteral("%L?[1-9]"));
    QStringList found;
    for (auto it = arg.globalMatch(text); it.hasNext();)
        found << it.next().captured().remove(QLatin1Char('L'));
    found.sort();
    return found;
}

// The letter after a single "&", or a null QChar.
QChar mnemonic(const QString &text)
{
    // Stops one short of the end, since a mnemonic needs a letter after its mark; a last "&" gives
    // none.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        // A doubled mark is shown as a plain "&", so both are skipped: "R&&D &Open" gives "o".
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // Lower case, because the keys do not tell case apart: "&Save" and "&side" would clash.
        return text.at(i + 1).toLower();
    }
    return QChar();
}

// Texts that German writes as English does: names, and words German took over.
bool sameInGerman(QString text)
{
    // The whole text is compared with these, after tags, mnemonic marks and the demo's file name
    // are removed. An entry therefore has to be written in that reduced form, and does not excuse
    // a longer text that contains it.
    static const QStringList names{"PV", "SOLA", "Tardivox", "Stereo", "Mono", "Normal", "Name:", "Tempo: –",
                                   "Tempo: …", "Note: –", "Bass", "Medium", "Genre", "Album", "Software", "OK",
                                   "Version: 1.0.2", "Qt", "QCustomPlot:", "FFmpeg", "SoundTouch",
                                   "Rubber Band Audio", "Emanuel Eichhammer"};
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    text.remove(tags);
    text.remove(QLatin1Char('&'));
    // The demo recording the window opens with, by its file name.
    text.remove(QStringLiteral("tardivox-demo.wav[*] — "));
    // Must come after the longer form. If the bare name went first, "tardivox-demo.wav[*] —
    // Tardivox" would leave "[*] — Tardivox", which matches no name.
    text.remove(QStringLiteral("tardivox-demo.wav"));
    // Numbers, times and file names are no text to translate.
    static const QRegularExpression words(QStringLiteral("[A-Za-z]{2,}"));
    // Only two or more letters in a row count as a word, so "01:30" or a lone "x" passes.
    return names.contains(text) || !words.match(text).hasMatch();
}

// Records texts under keys that do not depend on the language: the place, the class and the object
// name, or the child's number if it has no name. That lets the English and German maps be compared
// key by key.
void collectTexts(QWidget *top, const QString &where, QMap<QString, QString> *texts)
{
    texts->insert(where + QStringLiteral(" title"), top->windowTitle());
    // The order of the children is the order they were made in, the same in either language.
    int n = 0;
    for (QWidget *child : top->findChildren<QWidget *>()) {
        const QString key = where + QLatin1Char('/') + child->metaObject()->className() + QLatin1Char(' ')
            + (child->objectName().isEmpty() ? QString::number(n) : child->objectName());
        // Counts named children too, so each number occurs once per window.
        ++n;
        // Only buttons, labels and group boxes give their text; of other widgets just the tool tip
        // is taken.
        if (auto *button = qobject_cast<QAbstractButton *>(child))
            texts->insert(key, button->text());
        else if (auto *label = qobject_cast<QLabel *>(child))
            texts->insert(key, label->text());
        else if (auto *box = qobject_cast<QGroupBox *>(child))
            texts->insert(key, box->title());
        if (!child->toolTip().isEmpty())
            texts->insert(key + QStringLiteral(" tip"), child->toolTip());
    }
}

// Goes down through the submenus. The key is the path of object names, not of the texts, which
// differ between the languages.
void collectMenu(QMenu *menu, const QString &where, QMap<QString, QString> *texts)
{
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString key =
            where + QStringLiteral(" > ") + (action->menu() ? action->menu()->objectName() : action->objectName());
        texts->insert(key, action->text());
        if (action->menu())
            collectMenu(action->menu(), key, texts);
    }
}

// Every text the window and its dialogs show, by where it is shown.
QMap<QString, QString> shownTexts()
{
    // The windows are built anew on each call, so that their texts come from the translators
    // installed at that moment. germanLeavesNoEnglish calls this once before and once after
    // installing German.
    QMap<QString, QString> texts;
    MainWindow w;
    collectTexts(&w, QStringLiteral("MainWindow"), &texts);
    for (QAction *menu : w.menuBar()->actions()) {
        // Every entry of the menu bar is taken to open a menu.
        texts.insert(QStringLiteral("menu ") + menu->menu()->objectName(), menu->text());
        collectMenu(menu->menu(), menu->menu()->objectName(), &texts);
    }
    AboutForm about;
    collectTexts(&about, QStringLiteral("AboutForm"), &texts);
    // The dash is content with no word in it, so it does not count as untranslated.
    FileInfoDialog info(QStringList{QStringLiteral("-")});
    collectTexts(&info, QStringLiteral("FileInfoDialog"), &texts);
    PracticeDialog practice{PracticeSchedule()};
    collectTexts(&practice, QStringLiteral("PracticeDialog"), &texts);
    // The dialog is a child of the window. Being declared later, it is destroyed first, so the
    // window does not delete it a second time.
    SoundDialog sound(Access::recordingSession(w), &w);
    collectTexts(&sound, QStringLiteral("SoundDialog"), &texts);
    // Named as the window names them for the dialog: by their menu texts.
    QHash<QString, QString> labels;
    for (QAction *action : w.findChildren<QAction *>())
        labels.insert(action->objectName(), action->property("tardivoxKeyLabel").toString());
    ShortcutsDialog shortcuts(KeyBindings(), labels, nullptr);
    collectTexts(&shortcuts, QStringLiteral("ShortcutsDialog"), &texts);
    return texts;
}

// Each action's keys, by its name.
QMap<QString, QString> actionKeys()
{
    // The portable form writes a key the same in every language, while the native one may
    // translate the names of the modifiers. Only so can the maps of two languages be equal.
    MainWindow w;
    QMap<QString, QString> keys;
    for (QAction *action : w.findChildren<QAction *>()) {
        if (!action->objectName().isEmpty())
            keys.insert(action->objectName(),
                        QKeySequence::listToString(action->shortcuts(), QKeySequence::PortableText));
    }
    return keys;
}

// Reaches the translators that are children of the application object. Each is taken out of use
// before it is deleted.
void removeTranslators()
{
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

QString programPath()
{
    return QCoreApplication::applicationDirPath() + "/../tardivox";
}

// The program's output for these arguments, run with no display in a German session.
QString runInGerman(const QStringList &arguments, bool errors)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without a display the program can answer only if it prints its text before it needs a
    // window.
    env.remove("DISPLAY");
    // LC_ALL overrides the other locale variables. LANGUAGE is set as well, because a value from
    // the surrounding session could otherwise ask for another language.
    env.insert("LC_ALL", "de_DE.UTF-8");
    env.insert("LANGUAGE", "de");
    program.setProcessEnvironment(env);
    program.start(programPath(), arguments);
    // After 30 s the result is an empty text, which fails the caller's comparison; the process is
    // killed as the QProcess goes out of scope.
    if (!program.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(errors ? program.readAllStandardError() : program.readAllStandardOutput());
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void germanFileIsComplete();
    void germanLeavesNoEnglish();
    void germanMenusHaveUniqueMnemonics();
    void germanKeepsTheKeys();
    void keyLabelsHaveNoMenuMarks_data();
    void keyLabelsHaveNoMenuMarks();
    void numbersInTheLocale_data();
    void numbersInTheLocale();
    void numbersReadWithEitherSeparator_data();
    void numbersReadWithEitherSeparator();
    void fieldsTakeACommaInGerman_data();
    void fieldsTakeACommaInGerman();
    void commandLineInGerman();
};

void TestTranslations::init()
{
    QVERIFY(fixtures::forgetPracticeRecords());
}

// Runs after each row, failed or not. Translators and the default locale belong to the whole
// process, and the tests that first collect the English texts or keys would get German ones if
// these stayed.
void TestTranslations::cleanup()
{
    removeTranslators();
    QLocale::setDefault(QLocale::c());
}

void TestTranslations::germanFileIsComplete()
{
    QString error;
    const QList<TsMessage> messages =
        readTsFile(QStringLiteral(TARDIVOX_SOURCE_DIR "/translations/tardivox_de.ts"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!messages.isEmpty());
    // Problems are collected rather than failing at the first, so that one run names them all.
    // Each message is listed with its first problem only.
    QStringList problems;
    for (const TsMessage &m : messages) {
        const QString where = m.context + QStringLiteral(": \"") + m.source + QLatin1Char('"');
        if (m.type == QLatin1String("unfinished") || m.translation.isEmpty())
            problems << where + QStringLiteral(" is not translated");
        else if (m.type == QLatin1String("vanished") || m.type == QLatin1String("obsolete"))
            problems << where + QStringLiteral(" is no longer used: run scripts/update-translations");
        else if (placeholders(m.source) != placeholders(m.translation))
            problems << where + QStringLiteral(" loses or adds a placeholder");
        else if (mnemonic(m.source).isNull() != mnemonic(m.translation).isNull())
            problems << where + QStringLiteral(" loses or adds its mnemonic");
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestTranslations::germanLeavesNoEnglish()
{
    // The English texts have to be collected before German is installed.
    const QMap<QString, QString> english = shownTexts();
    QVERIFY(installTranslations(QLocale(QLocale::German, QLocale::Germany)));
    const QMap<QString, QString> german = shownTexts();
    // Compared first, because a key missing from the German map would give an empty text below,
    // which differs from the English one and would pass as translated.
    QCOMPARE(german.keys(), english.keys());
    QStringList untranslated;
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        if (!sameInGerman(it.value()) && german.value(it.key()) == it.value())
            untranslated << it.key() + QStringLiteral(": ") + it.value();
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
}

void TestTranslations::germanMenusHaveUniqueMnemonics()
{
    QVERIFY(installTranslations(QLocale(QLocale::German, QLocale::Germany)));
    MainWindow w;
    // A queue of menus still to check, each with the name used in messages. It starts with the
    // menu bar, and each submenu found is added at its end.
    QList<QPair<QString, QList<QAction *>>> menus{{QStringLiteral("menu bar"), w.menuBar()->actions()}};
    QStringList problems;
    while (!menus.isEmpty()) {
        const auto menu = menus.takeFirst();
        // New for each menu, as a letter need be unique only among the entries shown together.
        QHash<QChar, QString> taken;
        for (QAction *action : menu.second) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            if (action->menu())
                menus.append({action->text(), action->menu()->actions()});
            const QChar letter = mnemonic(action->text());
            // An entry without a mnemonic is a problem too, not only a shared one.
            if (letter.isNull())
                problems << menu.first + QStringLiteral(": \"") + action->text() + QStringLiteral("\" has no mnemonic");
            else if (taken.contains(letter))
                problems << menu.first + QStringLiteral(": \"") + action->text() + QStringLiteral("\" and \"")
                        + taken.value(letter) + QStringLiteral("\" share their mnemonic");
            else
                taken.insert(letter, action->text());
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestTranslations::germanKeepsTheKeys()
{
    // Taken before German is installed, to have something to compare with.
    const QMap<QString, QString> english = actionKeys();
    QVERIFY(installTranslations(QLocale(QLocale::German, QLocale::Germany)));
    QCOMPARE(actionKeys(), english);
}

void TestTranslations::keyLabelsHaveNoMenuMarks_data()
{
    QTest::addColumn<bool>("german");
    QTest::newRow("English") << false;
    QTest::newRow("German") << true;
}

// The Keyboard Shortcuts dialog names each action by its menu text, without the mnemonic
// and the dots of an entry that opens a dialog, which German writes as " …".
void TestTranslations::keyLabelsHaveNoMenuMarks()
{
    QFETCH(bool, german);
    if (german)
        QVERIFY(installTranslations(QLocale(QLocale::German, QLocale::Germany)));
    MainWindow w;
    // Counts the labels tested, so that the test cannot pass because no action has one.
    int named = 0;
    for (QAction *action : w.findChildren<QAction *>()) {
        const QString label = action->property("tardivoxKeyLabel").toString();
        if (label.isEmpty())
            continue;
        ++named;
        // 0x2026 is the single ellipsis character. The comparison with the trimmed text finds the
        // space that would remain if only the dots were cut from " …".
        QVERIFY2(!label.contains(QLatin1Char('&')) && !label.endsWith(QLatin1String("..."))
                     && !label.endsWith(QChar(0x2026)) && label == label.trimmed(),
                 qPrintable(action->objectName() + QStringLiteral(": ") + label));
    }
    QVERIFY(named > 0);
}

// The time column depends on the locale alone: each row formats the same 1500 ms, so only its
// separator changes.
void TestTranslations::numbersInTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("time");
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("C") << QLocale::c() << -0.5 << "-0.5" << "00:01.5";
    QTest::newRow("German") << german << -0.5 << "-0,5" << "00:01,5";
    QTest::newRow("German, whole") << german << 12.0 << "12" << "00:01,5";
    // A field too narrow for a group separator, which it would not read back.
    QTest::newRow("German, thousands") << german << 1500.25 << "1500,25" << "00:01,5";
    QTest::newRow("English, thousands") << QLocale(QLocale::English, QLocale::UnitedStates) << 1500.25 << "1500.25"
                                        << "00:01.5";
}

void TestTranslations::numbersInTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QFETCH(QString, time);
    // The functions take no locale, so it is set as the default; cleanup puts the C locale back.
    QLocale::setDefault(locale);
    QCOMPARE(localeNumber(value), shown);
    QCOMPARE(timeWithTenths(1500.0), time);
    double back = 0.0;
    // What is shown must read back as the same value, or a field would change its number just by
    // being read.
    QVERIFY(numberFromText(shown, &back));
    QCOMPARE(back, value);
}

void TestTranslations::numbersReadWithEitherSeparator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << "75,5" << true << 75.5;
    QTest::newRow("point") << "75.5" << true << 75.5;
    QTest::newRow("spaces") << " -1,5 " << true << -1.5;
    QTest::newRow("whole") << "12" << true << 12.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    // Refused rather than guessed at, since the point and the comma together leave open which one
    // is the decimal separator.
    QTest::newRow("grouped") << "1.500,5" << false << 0.0;
    QTest::newRow("word") << "zwölf" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("infinite") << "inf" << false << 0.0;
}

void TestTranslations::numbersReadWithEitherSeparator()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // Whatever the locale: a German user may type a point, an English one a comma.
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        // A start value that no row expects: rows that fail to read want 0, which shows that the
        // function writes 0 then and does not leave the variable alone.
        double read = -99.0;
        QCOMPARE(numberFromText(text, &read), ok);
        QCOMPARE(read, value);
    }
}

void TestTranslations::fieldsTakeACommaInGerman_data()
{
    QTest::addColumn<bool>("speed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("pitch, comma") << false << "-1,5" << -1.5 << "-1,5";
    // Typed with a point, but shown with the comma of the locale.
    QTest::newRow("pitch, point") << false << "2.5" << 2.5 << "2,5";
    // The pitch ends at 12: 13.5 is read correctly, then limited, and the field shows the limited
    // value.
    QTest::newRow("pitch, clamped") << false << "13,5" << 12.0 << "12";
    // The speed is a whole percent: the comma is read and rounded, not dropped to make 1015.
    // Both stay between the slider's positions for 100 and 105, so are kept as typed.
    QTest::newRow("speed, comma") << true << "101,5" << 102.0 << "102";
    QTest::newRow("speed, point") << true << "101.4" << 101.0 << "101";
}

void TestTranslations::fieldsTakeACommaInGerman()
{
    QFETCH(bool, speed);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString recording = dir.filePath("take.wav");
    QVERIFY(writeWav8k(recording, 2));
    // German has to be installed before the window is made, so that the window is built in it.
    QVERIFY(installTranslations(QLocale(QLocale::German, QLocale::Germany)));
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, recording));
    MainWindowForm *ui = Access::ui(w);
    QLineEdit *field = speed ? ui->txtPlaybackPct : ui->txtPitchPct;
    type(field, typed);
    // The session is asked as well as the field, so that a number merely shown right does not
    // pass.
    const SoundSettings settings = Access::recordingSession(w)->settings();
    // The speed is turned into a double so that one column can hold the expected value of either
    // field.
    QCOMPARE(speed ? double(settings.speed) : settings.pitch, value);
    QCOMPARE(field->text(), shown);
}

void TestTranslations::commandLineInGerman()
{
    // This installs German in the test's own process, to look up the expected texts. The program
    // runs as a process of its own and gets its language from the environment.
    QVERIFY(installTranslations(QLocale(QLocale::German, QLocale::Germany)));
    const QString help = runInGerman({"--help"}, false);
    QVERIFY2(help.contains(QCoreApplication::translate("CommandLine", "The audio or video file to open.")),
             qPrintable(help));
    // Not the English source texts, neither the program's nor Qt's own.
    for (const char *english : {"Listen to a recording", "The audio or video file to open.", "Displays", "Usage:"})
        QVERIFY2(!help.contains(QLatin1String(english)), qPrintable(help));
    const QString error = runInGerman({"--bogus"}, true);
    // The whole error output is compared, so any further message would fail the test.
    QCOMPARE(error.trimmed(),
             QStringLiteral("tardivox: ")
                 + QCoreApplication::translate("CommandLine", "Unknown option '%1'.").arg("bogus"));
    // Needed besides the comparison: if neither side were translated, the two texts would still be
    // equal.
    QVERIFY(!error.contains(QLatin1String("Unknown option")));
}

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
