/*
 * Judges whether an audio file on disk is complete and how long it plays, from its structure and
 * without decoding samples. checkWrittenAudio() rules out missing, unopenable and empty files,
 * then checkKind() picks a walker by file type: WAV and AIFF are walked chunk by chunk, MP3 frame
 * by frame. Each walker ends in whole() with a duration or in failed() with one of the problem
 * texts. A duration that is known then goes through durationProblem(), while a negative one means
 * unknown and skips that comparison. wavFileSeconds() uses the WAV walker alone.
 */
#include "core/audio/writtenaudio.h"

#include <QCoreApplication>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cmath>
#include <cstring>

#include "core/files/audiofiletype.h"
#include "core/audio/wavfile.h"

// The text is looked up at each call, so it follows the translators installed at that moment. The
// context is named explicitly because a free function has no tr() of its own.
QString missingFileProblem()
{
    return QCoreApplication::translate("ToolMessages", "the written file is missing");
}

QString emptyFileProblem()
{
    return QCoreApplication::translate("ToolMessages", "the written file is empty");
}

QString notAudioProblem()
{
    return QCoreApplication::translate("ToolMessages", "the written file is not audio");
}

QString cutShortProblem()
{
    return QCoreApplication::translate("ToolMessages", "the written file is cut short");
}

QString tooLongProblem()
{
    return QCoreApplication::translate("ToolMessages", "the written file is longer than expected");
}

namespace {

WrittenAudio failed(const QString &problem)
{
    WrittenAudio result;
    result.problem = problem;
    return result;
}

WrittenAudio whole(double seconds, int sampleRate)
{
    WrittenAudio result;
    result.whole = true;
    result.seconds = seconds;
    result.sampleRate = sampleRate;
    return result;
}

// Reads through qFromLittleEndian, which accepts unaligned addresses, so p may point anywhere
// inside a header buffer.
quint32 le32(const char *p)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(p));
}

quint16 le16(const char *p)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(p));
}

quint32 be32(const uchar *p)
{
    return qFromBigEndian<quint32>(p);
}

quint16 be16(const uchar *p)
{
    return qFromBigEndian<quint16>(p);
}

// The cast to uchar matters where char is signed: bytes from 0x80 up would otherwise be negative.
// Space counts as printable because "fmt " needs it. The chunk walkers take a failure here as a
// sign that they are not standing on a chunk header.
bool isPrintableId(const char *p)
{
    for (int i = 0; i < 4; ++i) {
        if (uchar(p[i]) < 0x20 || uchar(p[i]) > 0x7E)
            return false;
    }
    return true;
}

// A writer that was stopped before its end leaves the container size as a placeholder; a
// missing or extra pad byte at the end is no harm.
bool containerSizeFits(quint64 declared, qint64 fileSize)
{
    // Comparing unsigned first keeps the conversion and the + 8 below from overflowing on a huge
    // 64-bit size.
    if (declared > quint64(fileSize))
        return false;
    // The declared size leaves out the first 8 bytes. For a file of 1000 bytes, 991, 992 and 993
    // are accepted.
    const qint64 stated = qint64(declared) + 8;
    return stated <= fileSize + 1 && stated >= fileSize - 1;
}

WrittenAudio checkWav(QFile &file)
{
    const qint64 fileSize = file.size();
    WavContainer container;
    if (!readWavContainer(file, &container))
        return failed(notAudioProblem());
    if (!containerSizeFits(container.riffSize, fileSize))
        return failed(cutShortProblem());

    int frameSize = 0;
    int rate = 0;
    bool haveFmt = false;
    // -1 means no data chunk has been met, which is different from one of 0 bytes: the first fails
    // at the end, the second gives a duration of 0.
    qint64 dataBytes = -1;
    qint64 pos = container.firstChunk;
    while (fileSize - pos >= 8) {
        char chunk[8];
        if (!file.seek(pos) || file.read(chunk, 8) != 8)
            return failed(cutShortProblem());
        if (!isPrintableId(chunk))
            return failed(notAudioProblem());
        const bool isData = qstrnicmp(chunk, "data", 4) == 0;
        // Only the first data chunk may take its size from ds64's own data field, so the flag has
        // to be worked out before dataBytes is updated below.
        const quint64 declared = container.chunkSize(QByteArray(chunk, 4), le32(chunk + 4), isData && dataBytes < 0);
        // Checked while still unsigned, since a 64-bit size could turn negative in the conversion
        // to qint64 and send the walk backwards.
        if (declared > quint64(fileSize))
            return failed(cutShortProblem());
        const qint64 size = qint64(declared);
        if (size > fileSize - pos - 8)
            return failed(cutShortProblem());
        // Only the first fmt chunk counts. Its 16 bytes follow the chunk header directly, so the
        // read needs no seek.
        if (!haveFmt && qstrncmp(chunk, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || file.read(fmt, 16) != 16)
                return failed(notAudioProblem());
            frameSize = frameBytes(le16(fmt + 14), le16(fmt + 2));
            rate = int(le32(fmt + 4));
            haveFmt = true;
        } else if (isData) {
            // Replaces the -1 marker by 0 before adding, so that several data chunks sum up
            // correctly.
            dataBytes = qMax<qint64>(dataBytes, 0) + size;
        }
        // Chunks start at even distances: one of 5 bytes advances by 8 + 5 + 1 = 14. When the last
        // pad byte is missing, pos ends one past the file and the signed loop condition still
        // stops the walk.
        pos += 8 + size + (size & 1);
    }
    // A sample rate beyond the range of int has become negative by now and is refused here, along
    // with 0. This also protects the divisions below.
    if (!haveFmt || frameSize <= 0 || rate <= 0)
        return failed(notAudioProblem());
    if (dataBytes < 0)
        return failed(cutShortProblem());
    // The integer division drops an incomplete last frame. With 4-byte frames at 44100 Hz, 176402
    // bytes give 44100 frames, thus 1.0 second.
    return whole(double(dataBytes / frameSize) / rate, rate);
}

// An IEEE 754 80-bit extended number, as AIFF gives its sample rate.
double extendedToDouble(const uchar *p)
{
    // The low 15 bits of the first two bytes are the exponent, and the top bit is the sign,
    // applied at the end.
    const int exponent = ((p[0] & 0x7F) << 8) | p[1];
    quint64 mantissa = 0;
    for (int i = 2; i < 10; ++i)
        mantissa = (mantissa << 8) | p[i];
    if (exponent == 0 && mantissa == 0)
        return 0.0;
    // The exponent is biased by 16383 and the mantissa has 63 bits below its leading one. For
    // 44100 the exponent is 16398 and the mantissa 44100 * 2^48, so the scale is 2^(15 - 63) and
    // 44100 comes out.
    const double value = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return (p[0] & 0x80) ? -value : value;
}

// Compares the frame count that COMM declares with the bytes SSND really holds. The two chunks may
// come in either order, so the comparison waits until the walk is over.
WrittenAudio checkAiff(QFile &file)
{
    const qint64 fileSize = file.size();
    uchar header[12];
    if (file.read(reinterpret_cast<char *>(header), 12) != 12 || memcmp(header, "FORM", 4) != 0
        || (memcmp(header + 8, "AIFF", 4) != 0 && memcmp(header + 8, "AIFC", 4) != 0))
        return failed(notAudioProblem());
    if (!containerSizeFits(be32(header + 4), fileSize))
        return failed(cutShortProblem());

    qint64 frames = -1;
    int channels = 0;
    int bits = 0;
    double rate = 0.0;
    qint64 soundBytes = -1;
    qint64 pos = 12;
    while (fileSize - pos >= 8) {
        uchar chunk[8];
        if (!file.seek(pos) || file.read(reinterpret_cast<char *>(chunk), 8) != 8)
            return failed(cutShortProblem());
        if (!isPrintableId(reinterpret_cast<const char *>(chunk)))
            return failed(notAudioProblem());
        const qint64 size = be32(chunk + 4);
        if (size > fileSize - pos - 8)
            return failed(cutShortProblem());
        if (memcmp(chunk, "COMM", 4) == 0) {
            uchar comm[18];
            if (size < 18 || file.read(reinterpret_cast<char *>(comm), 18) != 18)
                return failed(notAudioProblem());
            channels = be16(comm);
            frames = be32(comm + 2);
            bits = be16(comm + 6);
            rate = extendedToDouble(comm + 8);
        } else if (memcmp(chunk, "SSND", 4) == 0) {
            uchar offsets[8];
            if (size < 8 || file.read(reinterpret_cast<char *>(offsets), 8) != 8)
                return failed(cutShortProblem());
            // The sound chunk opens with 8 bytes of its own, the first four being an offset to the
            // samples; neither counts as sound. An oversized offset makes the result negative.
            soundBytes = size - 8 - qint64(be32(offsets));
        }
        pos += 8 + size + (size & 1);
    }
    // A rate below 1 would become 0 in the int handed to whole().
    if (frames < 0 || channels <= 0 || bits <= 0 || rate < 1.0)
        return failed(notAudioProblem());
    // Sample widths round up to whole bytes, so 12 bits take 2. The product is 64-bit because
    // frames is. Without a sound chunk soundBytes is still -1, which fails even for 0 frames.
    if (soundBytes < frames * channels * ((bits + 7) / 8))
        return failed(cutShortProblem());
    return whole(double(frames) / rate, int(rate));
}

// One MPEG audio frame header, read from its four bytes.
struct MpegFrame {
    // To be checked before any other field is used; a rejected header leaves the others at 0 or
    // only partly meaningful.
    bool valid = false;
    int version = 0;   // 1, 2, or 25 for MPEG 2.5
    int layer = 0;
    int sampleRate = 0;
    int samples = 0;   // per frame
    int bytes = 0;     // the frame's length, header included
    bool mono = false;
};

// Works out the frame length from the header alone, which is what lets checkMp3() step to the next
// frame. The caller must provide four readable bytes.
MpegFrame mpegFrame(const uchar *h)
{
    static const int bitrates[2][3][16] = {
        // MPEG 1: layers I, II, III
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, -1},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, -1},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1}},
        // MPEG 2 and 2.5
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, -1},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1}}};
    static const int rates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

    MpegFrame f;
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return f;
    const int versionBits = (h[1] >> 3) & 3;
    const int layerBits = (h[1] >> 1) & 3;
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    // Refuses the reserved values, and bitrate index 0 as well: it states no bitrate, so no length
    // could be computed. Past this point the table lookups stay in range and never meet 0 or -1.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return f;
    f.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    f.layer = 4 - layerBits;
    const int v = f.version == 1 ? 0 : 1;
    const int kbps = bitrates[v][f.layer - 1][bitrateIndex];
    f.sampleRate = rates[f.version == 1 ? 0 : f.version == 2 ? 1 : 2][rateIndex];
    const int padding = (h[2] >> 1) & 1;
    if (f.layer == 1) {
        f.samples = 384;
        f.bytes = (12 * kbps * 1000 / f.sampleRate + padding) * 4;
    } else {
        f.samples = f.layer == 3 && f.version != 1 ? 576 : 1152;
        // For MPEG 1 layer III at 128 kbit/s and 44100 Hz: 1152 / 8 * 128 * 1000 / 44100 = 417
        // bytes, or 418 with padding.
        f.bytes = f.samples / 8 * kbps * 1000 / f.sampleRate + padding;
    }
    f.mono = (h[3] >> 6) == 3;
    f.valid = f.bytes > 4;
    return f;
}

// What an encoder's Xing/Info frame says: the audio frames that follow, and the samples of
// encoder delay and padding from a LAME tag after it.
struct XingInfo {
    bool present = false;
    qint64 frames = 0;
    int delay = 0;
    int padding = 0;
};

// All f.bytes bytes of the frame must be readable; checkMp3() calls this only after comparing that
// length with what is left.
XingInfo xingInfo(const uchar *frame, const MpegFrame &f)
{
    XingInfo info;
    // The tag sits behind the layer III side information, whose size depends on version and
    // channel mode. In MPEG 1 stereo it starts at byte 4 + 32 = 36.
    const int sideInfo = f.version == 1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    const int at = 4 + sideInfo;
    if (f.layer != 3 || f.bytes < at + 8)
        return info;
    const uchar *x = frame + at;
    if (memcmp(x, "Xing", 4) != 0 && memcmp(x, "Info", 4) != 0)
        return info;
    info.present = true;
    const quint32 flags = be32(x + 4);
    int next = 8;
    if (flags & 1) {
        if (at + next + 4 > f.bytes)
            return info;
        info.frames = be32(x + next);
        next += 4;
    }
    // Each flag announces an optional field to step over. With all four set, next becomes 8 + 4 +
    // 4 + 100 + 4 = 120.
    next += (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
    // The LAME tag: a 9-character encoder name, then the delay and padding at byte 21.
    if (at + next + 24 <= f.bytes && isPrintableId(reinterpret_cast<const char *>(x + next))) {
        const uchar *d = x + next + 21;
        // Two 12-bit numbers share three bytes: 0x24 0x04 0x50 gives a delay of 0x240 = 576 and a
        // padding of 0x450 = 1104.
        info.delay = (d[0] << 4) | (d[1] >> 4);
        info.padding = ((d[1] & 0x0F) << 8) | d[2];
    }
    return info;
}

// Length of an ID3v2 tag at p, 0 when there is none.
qint64 id3v2Length(const uchar *p, qint64 available)
{
    if (available < 10 || memcmp(p, "ID3", 3) != 0)
        return 0;
    // Each size byte carries 7 bits, so 0, 0, 2, 1 means 2 * 128 + 1 = 257. The 10-byte header is
    // not included in it, nor is the footer that flag 0x10 announces.
    const qint64 size = (qint64(p[6] & 0x7F) << 21) | ((p[7] & 0x7F) << 14) | ((p[8] & 0x7F) << 7) | (p[9] & 0x7F);
    return 10 + size + ((p[5] & 0x10) ? 10 : 0);
}

// "TAG" counts only with exactly 128 bytes left, the fixed length of an ID3v1 tag at the end of a
// file. The length tests come first so that memcmp stays within the file.
bool isEndTag(const uchar *p, qint64 available)
{
    return (available == 128 && memcmp(p, "TAG", 3) == 0) || (available >= 8 && memcmp(p, "APETAGEX", 8) == 0)
        || (available >= 6 && memcmp(p, "LYRICS", 6) == 0);
}

WrittenAudio checkMp3(QFile &file)
{
    const qint64 size = file.size();
    // Mapped, not read: an hour of MP3 is walked frame by frame without holding it.
    const uchar *data = file.map(0, size);
    if (!data)
        return failed(notAudioProblem());

    qint64 pos = id3v2Length(data, size);
    // The tag length is taken from the file unchecked, so it may point past the end.
    if (pos > size)
        return failed(cutShortProblem());
    MpegFrame first;
    XingInfo xing;
    qint64 audioFrames = 0;
    bool cut = false;
    while (pos < size) {
        const qint64 left = size - pos;
        if (left < 4) {
            cut = true;
            break;
        }
        const MpegFrame f = mpegFrame(data + pos);
        if (!f.valid) {
            if (first.valid && isEndTag(data + pos, left))
                break;
            return failed(notAudioProblem());
        }
        // Bitrate and channel mode may change from frame to frame, but these three may not, since
        // the duration is computed from the first frame's values.
        if (first.valid && (f.version != first.version || f.layer != first.layer || f.sampleRate != first.sampleRate))
            return failed(notAudioProblem());
        if (f.bytes > left) {
            cut = true;
            break;
        }
        if (!first.valid) {
            first = f;
            xing = xingInfo(data + pos, f);
            // A Xing/Info frame carries no audio, and the count it states leaves it out as well.
            if (!xing.present)
                ++audioFrames;
        } else {
            ++audioFrames;
        }
        pos += f.bytes;
    }
    file.unmap(const_cast<uchar *>(data));

    // Nothing usable after an ID3 tag means the audio was cut off; without a tag there is no sign
    // of MP3 at all.
    if (!first.valid)
        return failed(pos > 0 ? cutShortProblem() : notAudioProblem());
    if (cut || (xing.frames > 0 && audioFrames < xing.frames))
        return failed(cutShortProblem());
    qint64 samples = audioFrames * first.samples;
    // 100 frames of 1152 samples with a delay of 576 and a padding of 1104 leave 113520 samples.
    // The condition keeps the result above 0 when the tag claims more than there is.
    if (xing.delay + xing.padding < samples)
        samples -= xing.delay + xing.padding;
    return whole(double(samples) / first.sampleRate, first.sampleRate);
}

WrittenAudio checkKind(QFile &file, AudioFileType type)
{
    switch (type) {
    case AudioFileType::Wav:
        return checkWav(file);
    case AudioFileType::Aiff:
        return checkAiff(file);
    case AudioFileType::Mp3:
        return checkMp3(file);
    default:
        // Other types pass without a look at their content; -1 marks the duration as unknown.
        return whole(-1.0, 0);
    }
}

} // namespace

WrittenAudio checkWrittenAudio(const QString &path, const ExpectedDuration &expected)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return failed(missingFileProblem());
    if (!file.open(QIODevice::ReadOnly))
        return failed(notAudioProblem());
    if (file.size() == 0)
        return failed(emptyFileProblem());

    WrittenAudio result = checkKind(file, audioFileType(path));
    if (!result.whole || result.seconds < 0.0)
        return result;
    const QString problem = durationProblem(result.seconds, expected);
    return problem.isEmpty() ? result : failed(problem);
}

QString durationProblem(double seconds, const ExpectedDuration &expected)
{
    if (expected.seconds < 0.0)
        return QString();
    if (seconds < expected.seconds - expected.tolerance)
        return cutShortProblem();
    if (!expected.onlyShorterFails && seconds > expected.seconds + expected.tolerance)
        return tooLongProblem();
    return QString();
}

// Treats the file as WAV whatever its name says, and gives -1 for every failure, so a caller
// cannot tell the reasons apart.
double wavFileSeconds(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1.0;
    const WrittenAudio result = checkWav(file);
    return result.whole ? result.seconds : -1.0;
}
