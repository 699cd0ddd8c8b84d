// The logic of each fuzz target: it feeds untrusted bytes to one parser and checks what
// must hold for every input. Built into the libFuzzer programs and into the replay test,
// which runs the committed inputs without libFuzzer.
#ifndef TARDIVOX_FUZZTARGETS_H
#define TARDIVOX_FUZZTARGETS_H

#include <QByteArray>
#include <QString>

namespace fuzz {

// Each returns an empty string when every check held, else what failed.

// A file on disk: read, then written, read again and written again. Also the sample
// coding probe and the plot points, which read the same hostile bytes.
QString wavRoundTrip(const QByteArray &input);

// The bytes of one LIST chunk: the tag lines of the File Info dialog.
QString infoLines(const QByteArray &input);

// A recording and a clipboard payload built from the input: copy, delete and crop of a
// selection, the payload check and the insertion of paste.
QString clipboardEdit(const QByteArray &input);

// The text of config.ini: read, written and read back.
QString settings(const QByteArray &input);

// A path: the file type by its extension and the file name shown.
QString audioFileType(const QByteArray &input);

// A practice record read from JSON: in range, written and read back the same, merged soundly.
QString practiceRecord(const QByteArray &input);

// A subtitle file (its first byte picks the name's extension): its lines in order, each
// with times that make sense, and the line at any time one of them.
QString subtitles(const QByteArray &input);

struct Target
{
    const char *name;
    QString (*run)(const QByteArray &input);
};

// Every target, by the name of its corpus folders.
const Target *targets(int *count);

} // namespace fuzz

#endif // TARDIVOX_FUZZTARGETS_H
