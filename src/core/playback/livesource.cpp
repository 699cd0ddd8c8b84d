#include "core/playback/livesource.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr int formatPcm = 1;
constexpr int formatFloat = 3;
constexpr int formatExtensible = 0xFFFE;

quint32 le32(const char *p) { return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(p)); }
quint16 le16(const char *p) { return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(p)); }

} // namespace

bool LiveSource::open(const QString &path, QString *reason)
{
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        *reason = QStringLiteral("Cannot open %1: %2").arg(path, m_file.errorString());
        return false;
    }
    QString why;
    if (!readHeader(&why)) {
        *reason = QStringLiteral("Cannot play %1: %2").arg(path, why);
        close();
        return false;
    }
    return true;
}

void LiveSource::close()
{
    m_file.close();
    m_dataStart = m_frames = m_position = 0;
    m_rate = m_channels = m_bits = m_bytesPerSample = 0;
    m_float = false;
}

// Finds the fmt and the first data chunk; the samples stay on disk.
bool LiveSource::readHeader(QString *why)
{
    const QByteArray riff = m_file.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE") {
        *why = QStringLiteral("it is not a WAV file");
        return false;
    }
    bool haveFormat = false;
    int tag = 0;
    while (true) {
        const QByteArray head = m_file.read(8);
        if (head.size() < 8)
            break;
        const qint64 size = le32(head.constData() + 4);
        const qint64 start = m_file.pos();
        if (head.startsWith("fmt ")) {
            const QByteArray fmt = m_file.read(std::min<qint64>(size, 40));
            if (fmt.size() < 16)
                break;
            tag = le16(fmt.constData());
            m_channels = le16(fmt.constData() + 2);
            m_rate = int(le32(fmt.constData() + 4));
            m_bits = le16(fmt.constData() + 14);
            if (tag == formatExtensible && fmt.size() >= 26)
                tag = le16(fmt.constData() + 24);
            haveFormat = true;
        } else if (head.startsWith("data") && haveFormat) {
            m_dataStart = start;
            m_bytesPerSample = (m_bits + 7) / 8;
            const qint64 frameSize = qint64(m_bytesPerSample) * m_channels;
            const qint64 available = m_file.size() - start;
            m_frames = frameSize > 0 ? std::min(size, available) / frameSize : 0;
            break;
        }
        if (!m_file.seek(start + size + (size & 1)))
            break;
    }
    if (!haveFormat || m_dataStart == 0) {
        *why = QStringLiteral("it has no audio data");
        return false;
    }
    m_float = tag == formatFloat && m_bits == 32;
    const bool integer = tag == formatPcm && (m_bits == 8 || m_bits == 16 || m_bits == 24 || m_bits == 32);
    if (!(m_float || integer) || m_channels < 1 || m_rate <= 0) {
        *why = QStringLiteral("its sample format cannot be played");
        return false;
    }
    seek(0);
    return true;
}

void LiveSource::seek(qint64 frame)
{
    m_position = qBound<qint64>(0, frame, m_frames);
}

float LiveSource::sampleAt(const uchar *p) const
{
    if (m_float) {
        const quint32 bits = qFromLittleEndian<quint32>(p);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v == v ? v : 0.0f; // NaN is silence
    }
    switch (m_bits) {
    case 8:
        return (int(*p) - 128) / 128.0f;
    case 16:
        return qFromLittleEndian<qint16>(p) / 32768.0f;
    case 24: {
        const qint32 v = qint32(quint32(p[0]) << 8 | quint32(p[1]) << 16 | quint32(p[2]) << 24) >> 8;
        return v / 8388608.0f;
    }
    default:
        return float(qFromLittleEndian<qint32>(p) / 2147483648.0);
    }
}

int LiveSource::read(float *out, int n)
{
    const int count = int(std::min<qint64>(n, m_frames - m_position));
    if (count <= 0)
        return 0;
    const int frameSize = m_bytesPerSample * m_channels;
    if (!m_file.seek(m_dataStart + m_position * frameSize))
        return 0;
    m_block.resize(count * frameSize);
    if (m_file.read(m_block.data(), m_block.size()) != m_block.size())
        return 0;
    const uchar *p = reinterpret_cast<const uchar *>(m_block.constData());
    const int right = m_channels > 1 ? m_bytesPerSample : 0;
    for (int i = 0; i < count; ++i, p += frameSize) {
        out[2 * i] = sampleAt(p);
        out[2 * i + 1] = sampleAt(p + right);
    }
    m_position += count;
    return count;
}
