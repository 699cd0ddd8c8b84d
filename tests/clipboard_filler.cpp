// Another program on the clipboard: puts whatever payload it is given under "trdvx".
// Each line on stdin is the payload in hex (a line "-" offers only text, no "trdvx");
// after each it says "set <n>". It serves the clipboard until stdin closes.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QByteArray pending;
    int count = 0;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[65536];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, int(n));
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            auto *mime = new QMimeData;
            if (line == "-")
                mime->setText(QStringLiteral("plain text"));
            else
                mime->setData(QStringLiteral("trdvx"), QByteArray::fromHex(line));
            QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
            std::printf("set %d\n", ++count);
            std::fflush(stdout);
        }
    });
    return app.exec();
}
