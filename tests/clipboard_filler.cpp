// Another program on the clipboard: puts whatever payload it is given under "trdvx".
// Each line on stdin is the payload in hex (a line "-" offers only text, no "trdvx");
// after each it says "set <n>". A line "big <hex> <size>" offers the hex followed by
// size bytes, made only when a program asks for them; "count" answers "requests <n>",
// how often that payload was asked for. It serves the clipboard until stdin closes.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

// A payload that exists only when asked for; the asks are counted.
class CountingMime : public QMimeData
{
public:
    CountingMime(const QByteArray &head, int size, int *requests)
        : head(head)
        , size(size)
        , requests(requests)
    {
    }

    QStringList formats() const override { return {QStringLiteral("trdvx")}; }
    bool hasFormat(const QString &format) const override { return format == QLatin1String("trdvx"); }

protected:
    QVariant retrieveData(const QString &format, QVariant::Type) const override
    {
        if (format != QLatin1String("trdvx"))
            return QVariant();
        ++*requests;
        return head + QByteArray(size, '\x01');
    }

private:
    QByteArray head;
    int size;
    int *requests;
};

void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QByteArray pending;
    int count = 0;
    int requests = 0;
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
            if (line == "count") {
                say("requests " + QByteArray::number(requests));
                continue;
            }
            QMimeData *mime;
            if (line.startsWith("big ")) {
                const QList<QByteArray> words = line.split(' ');
                requests = 0;
                mime = new CountingMime(QByteArray::fromHex(words.value(1)), words.value(2).toInt(), &requests);
            } else {
                mime = new QMimeData;
                if (line == "-")
                    mime->setText(QStringLiteral("plain text"));
                else
                    mime->setData(QStringLiteral("trdvx"), QByteArray::fromHex(line));
            }
            QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
            say("set " + QByteArray::number(++count));
        }
    });
    return app.exec();
}
