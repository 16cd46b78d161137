#pragma once

#include <QByteArray>
#include <QString>

namespace attendance {

// The samples of a wave file and how to play them.
struct WaveSound
{
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0; // 8 (unsigned), 16 or 32 (signed), or 32 with floatSamples
    bool floatSamples = false;
    QByteArray samples; // whole frames only
};

// Reads a RIFF wave file of integer or floating-point samples, any rate and
// number of channels, skipping chunks it does not need; false with the
// reason for anything else.
bool readWave(const QByteArray &bytes, WaveSound *sound, QString *error);

} // namespace attendance
