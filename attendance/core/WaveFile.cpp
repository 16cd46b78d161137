/*
 * Parses a RIFF wave file held in memory into a WaveSound. readWave walks the chunks in order: a
 * format chunk goes to readFormat, which fills in and checks the layout, and the first data chunk
 * after it yields the samples and ends the walk. The format has to come first, because the frame
 * size used to cut the samples is worked out from it.
 */
#include "attendance/core/WaveFile.h"

#include <QtEndian>

namespace attendance {

namespace {

quint16 word(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 dword(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

constexpr quint16 PcmFormat = 1;
constexpr quint16 FloatFormat = 3;
constexpr quint16 ExtensibleFormat = 0xFFFE;

bool readFormat(const QByteArray &bytes, qsizetype at, quint32 size, WaveSound *sound, QString *error)
{
    // The last field read below, bits per sample, sits in bytes 14 and 15.
    if (size < 16) {
        *error = "소리 파일의 형식 정보가 짧습니다.";
        return false;
    }
    quint16 format = word(bytes, at);
    // The extensible header names the real format in the first two bytes of its sub-format.
    if (format == ExtensibleFormat && size >= 26)
        format = word(bytes, at + 24);
    sound->channels = word(bytes, at + 2);
    sound->sampleRate = int(dword(bytes, at + 4));
    sound->bitsPerSample = word(bytes, at + 14);
    sound->floatSamples = format == FloatFormat;
    const bool integer = format == PcmFormat && (sound->bitsPerSample == 8 || sound->bitsPerSample == 16 ||
                                                 sound->bitsPerSample == 32);
    const bool floating = format == FloatFormat && sound->bitsPerSample == 32;
    if (!integer && !floating) {
        *error = QString("압축된 소리 파일은 재생할 수 없습니다 (형식 %1, %2비트).")
                     .arg(format)
                     .arg(sound->bitsPerSample);
        return false;
    }
    // At least one channel, with the 8 bits or more required above, keeps the frame size in
    // readWave from being zero, which its remainder divides by. A rate too large for int turns
    // negative and is refused here too.
    if (sound->channels < 1 || sound->channels > 8 || sound->sampleRate < 1000 ||
        sound->sampleRate > 384000) {
        *error = QString("소리 파일의 채널 수(%1)나 표본 빈도(%2)가 올바르지 않습니다.")
                     .arg(sound->channels)
                     .arg(sound->sampleRate);
        return false;
    }
    return true;
}

} // namespace

bool readWave(const QByteArray &bytes, WaveSound *sound, QString *error)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        *error = "WAV 소리 파일이 아닙니다.";
        return false;
    }
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = dword(bytes, at + 4);
        const qsizetype body = at + 8;
        const qsizetype available = qMin<qsizetype>(size, bytes.size() - body);
        if (id == "fmt ") {
            // readFormat bounds its reads by size alone, so the whole chunk must be present.
            if (available < qsizetype(size)) {
                *error = "소리 파일의 형식 정보가 잘렸습니다.";
                return false;
            }
            if (!readFormat(bytes, body, size, sound, error))
                return false;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                break;
            // A file cut short keeps the whole frames it still holds.
            const qsizetype frame = qsizetype(sound->channels) * sound->bitsPerSample / 8;
            // With 16-bit stereo a frame is 4 bytes, so 1003 available bytes give 1000.
            sound->samples = bytes.mid(body, available - available % frame);
            if (sound->samples.isEmpty()) {
                *error = "소리 파일에 소리가 없습니다.";
                return false;
            }
            return true;
        }
        // A 5-byte chunk is followed by one padding byte, so the next header starts 6 bytes after
        // body.
        at = body + qsizetype(size) + (size & 1); // chunks are padded to an even size
    }
    *error = haveFormat ? "소리 파일에 소리가 없습니다." : "소리 파일의 형식 정보가 없습니다.";
    return false;
}

} // namespace attendance
