// Tag lines of a LIST chunk: labels, the column the values start in, and a
// walk that stays inside the chunk whatever its sizes say.
#include <QtTest>

#include "core/audio/infolines.h"
#include "wavbytes.h"

using namespace wavbytes;

// Checks how the tag lines of an INFO list are built: a four-letter id becomes a label, label and
// value become one line, and a whole list becomes a QStringList of such lines. Each test takes its
// rows from the _data slot of the same name, so a new case is a new row. Damaged sizes are fed in
// through listWalk.
class TestInfoLines : public QObject
{
    Q_OBJECT

private slots:
    void labels_data();
    void labels();
    void lineLayout_data();
    void lineLayout();
    void listWalk_data();
    void listWalk();
};

void TestInfoLines::labels_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QString>("label");
    const QList<QPair<const char *, const char *>> table = {
        {"IART", "Artist"},   {"IARL", "Archive Location"}, {"ICMS", "Commissioned by"}, {"ICMT", "Comments"},
        {"ICOP", "Copyright"}, {"ICRD", "Creation date"},   {"IENG", "Engineer"},        {"IGNR", "Genre"},
        {"IKEY", "Keywords"}, {"IMED", "Medium"},           {"INAM", "Title"},           {"IPRD", "Album"},
        {"ISBJ", "Subject"},  {"ISFT", "Software"},         {"ISRC", "Source"},          {"ISRF", "Source Form"},
        {"ITCH", "Technician"}, {"IPRT", "Track"},          {"ITRK", "Track"},
    };
    for (const auto &row : table)
        QTest::newRow(row.first) << QByteArray(row.first) << QString(row.second);
    QTest::newRow("lower case") << QByteArray("inam") << "Title";
    QTest::newRow("mixed case") << QByteArray("iPrT") << "Track";
    QTest::newRow("unknown id") << QByteArray("IXYZ") << "IXYZ";
    // The length of 4 is given because a QByteArray made from the bare literal would stop at the
    // first NUL. An unknown id is its own label, cut at the NUL, so this one becomes AB.
    QTest::newRow("unknown id with NUL") << QByteArray("AB\0\0", 4) << "AB";
}

void TestInfoLines::labels()
{
    QFETCH(QByteArray, id);
    QFETCH(QString, label);
    QCOMPARE(infoTagLabel(id), label);
}

void TestInfoLines::lineLayout_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("line");
    // Values start at column 18, counted from 0: 5 characters of Title, 2 of the colon and space,
    // 11 of padding.
    QTest::newRow("Title") << "Title" << "Title: " + QString(11, ' ') + "v";
    QTest::newRow("16 characters") << "Archive Location" << "Archive Location: v";
    // At 17 characters the label is past the 16 that fit, so the value moves on to column 19 and
    // the label is not cut.
    QTest::newRow("longer label") << "Seventeen chars!!" << "Seventeen chars!!: v";
    QTest::newRow("short unknown id") << "AB" << "AB: " + QString(14, ' ') + "v";
}

void TestInfoLines::lineLayout()
{
    QFETCH(QString, label);
    QFETCH(QString, line);
    QCOMPARE(infoLine(label, "v"), line);
}

void TestInfoLines::listWalk_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("lines");

    const QString pad = QString(11, ' ');
    const QByteArray long400 = QByteArray("0123456789").repeated(40);
    // ISFT has a label of its own, yet the walk drops it: the title alone is expected. The NUL
    // that ends Song is not part of the value.
    QTest::newRow("title and software")
        << infoList({{"INAM", QByteArray("Song\0", 5)}, {"ISFT", QByteArray("Lavf59\0", 7)}})
        << QStringList{"Title: " + pad + "Song"};
    QTest::newRow("software in lower case") << infoList({{"isft", "x"}, {"INAM", "y"}})
                                            << QStringList{"Title: " + pad + "y"};
    // RIFF puts sub-chunks at even offsets, so after the 5 bytes of Alice the walk has to step
    // over one more to find icmt.
    QTest::newRow("odd length then next at even offset")
        << infoList({{"IART", QByteArray("Alice", 5)}, {"icmt", QByteArray("Hi\0\0", 4)}})
        << QStringList{"Artist: " + QString(10, ' ') + "Alice", "Comments: " + QString(8, ' ') + "Hi"};
    QTest::newRow("unknown and archive ids")
        << infoList({{"IXYZ", "q"}, {"IARL", "Here"}}) << QStringList{"IXYZ: " + QString(12, ' ') + "q",
                                                                       "Archive Location: Here"};
    QTest::newRow("value of 400 bytes without NUL") << infoList({{"ICMT", long400}})
                                                    << QStringList{"Comments: " + QString(8, ' ') + long400};
    QTest::newRow("text after the NUL left out") << infoList({{"INAM", QByteArray("Ab\0junk", 7)}})
                                                 << QStringList{"Title: " + pad + "Ab"};
    QTest::newRow("UTF-8 from ffmpeg") << infoList({{"IART", "Zo\xc3\xab\0"}})
                                       << QStringList{"Artist: " + QString(10, ' ') + QString::fromUtf8("Zo\xc3\xab")};
    // A lone 0xEB is not valid UTF-8, so the value is read as Latin-1 instead.
    QTest::newRow("Latin-1") << infoList({{"IART", "Zo\xeb"}})
                             << QStringList{"Artist: " + QString(10, ' ') + QString::fromLatin1("Zo\xeb")};
    // The size claims 50 bytes where 5 follow. The sub-chunk is left out, not shortened, and the
    // line before it stays.
    QTest::newRow("sub-chunk running past the end")
        << infoList({{"INAM", "ok"}}) + "IART" + le32(50) + "short" << QStringList{"Title: " + pad + "ok"};
    // Read as a signed 32-bit number this size is -16; added to the 8 header bytes it would send
    // the walk 8 bytes back.
    QTest::newRow("negative length") << infoList({{"INAM", "ok"}}) + "IART" + le32(0xFFFFFFF0u) + "abcdefgh"
                                     << QStringList{"Title: " + pad + "ok"};
    QTest::newRow("cut inside a sub-chunk header") << infoList({{"INAM", "ok"}}) + "IAR"
                                                   << QStringList{"Title: " + pad + "ok"};
    // An empty value still gives a line, padded up to column 18.
    QTest::newRow("empty value") << infoList({{"INAM", ""}}) << QStringList{"Title: " + pad};
    QTest::newRow("type only") << QByteArray("INFO") << QStringList{};
    QTest::newRow("empty") << QByteArray() << QStringList{};
}

void TestInfoLines::listWalk()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, lines);
    QCOMPARE(infoLinesFromList(list), lines);
}

QTEST_GUILESS_MAIN(TestInfoLines)
#include "test_infolines.moc"
