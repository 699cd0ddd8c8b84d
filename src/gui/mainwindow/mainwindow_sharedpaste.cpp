#include "gui/mainwindow/mainwindow.h"

#include <QFile>
#include <QMimeData>

#include <cerrno>
#include <limits>

#include "core/audio/sharedaudio.h"
#include "core/audio/wavfile.h"
#include "core/files/localfilename.h"
#include "core/files/sourcefile.h"
#include "core/files/workspace.h"
#include "core/processing/toolcommands.h"
#include "gui/dialogs/tooldialogs.h"

namespace {

// As much as Paste takes in from the private format.
constexpr qint64 maxPastedBytes = std::numeric_limits<int>::max() - 1024;

} // namespace

void MainWindow::showPasteProblem(const QString &reason)
{
    showMessage(tr("Error"), tr("The audio on the clipboard cannot be pasted: %1.").arg(reason));
}

bool MainWindow::sharedClipboardAudio(const QMimeData &mime, QByteArray *audio)
{
    WavFile recording;
    QVector<WavDataSpan> spans;
    if (!readWavHeaders(currentWavPath, &recording, &spans)) {
        showMessage(tr("Error"), tr("Error reading temp (wav) file."));
        return false;
    }
    for (const QString &type : sharedWavMimeTypes()) {
        if (!mime.hasFormat(type))
            continue;
        const QByteArray wav = mime.data(type);
        if (wav.isEmpty()) {
            showPasteProblem(tr("the program that copied it gave no data"));
            return false;
        }
        // Read as any file is, so that RF64, extensions and the converter all apply.
        const QString received = workspace.freshWorkFileName(QStringLiteral("_c_"), 0);
        QFile out(received);
        if (!out.open(QIODevice::WriteOnly) || out.write(wav) != wav.size() || !out.flush()) {
            const int error = errno;
            out.close();
            removeWorkFile(received);
            showMessage(tr("Error"), editWriteFailureText(error));
            return false;
        }
        out.close();
        const bool taken = takeSharedAudio(received, recording, audio);
        removeWorkFile(received);
        return taken;
    }
    if (!mime.hasFormat(sharedUriListMimeType()))
        return false;
    QString problem;
    const QString path = sharedFilePath(mime.urls(), &problem);
    if (path.isEmpty()) {
        showPasteProblem(problem);
        return false;
    }
    const SourceFile source(path);
    if (!source.isRegular()) {
        const QString why = source.isOpen() ? tr("it is a %1").arg(source.kind()) : source.errorString();
        showPasteProblem(QStringLiteral("\"%1\": %2").arg(displayedFileName(path), why));
        return false;
    }
    return takeSharedAudio(nameForOtherPrograms(path, source.handle()), recording, audio);
}

bool MainWindow::takeSharedAudio(const QString &path, const WavFile &recording, QByteArray *audio)
{
    SharedWav read = readSharedWav(path, recording, maxPastedBytes, audio);
    if (read == SharedWav::OtherKind) {
        const QString converted = workspace.freshWorkFileName(QStringLiteral("_c_"), 1);
        QString reason;
        bool undecodable = false;
        if (!decodeWithFfmpeg(path, converted, &reason, &undecodable, sampleLayoutOptions(recording))) {
            removeWorkFile(converted);
            showPasteProblem(undecodable ? tr("it holds no audio that can be read") : reason);
            return false;
        }
        read = readSharedWav(converted, recording, maxPastedBytes, audio);
        removeWorkFile(converted);
    }
    switch (read) {
    case SharedWav::Fits:
        return true;
    case SharedWav::TooLarge:
        showPasteProblem(tr("it is too large to hold in memory"));
        return false;
    case SharedWav::OtherKind:
    case SharedWav::ReadFailed:
        break;
    }
    showPasteProblem(tr("it could not be read"));
    return false;
}
