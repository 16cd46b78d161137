#pragma once

#include <QString>

namespace attendance {

// The desk's sounds, one wave file each in the folder "sound" beside the executable.
enum class VisitSound
{
    NoUsesLeft,    // NO1.wav
    AlreadyToday,  // NO2.wav
    OutsidePeriod, // NO3.wav
    OutsideTime,   // NO4.wav
    WrongWeekday,  // NO5.wav
    Admitted,      // OK.wav
};

QString soundFolder();
QString visitSoundPath(VisitSound sound, const QString &folder = soundFolder());

// Starts the file playing and returns at once; false when the file is missing.
// A machine without a sound device stays silent.
bool playSoundFile(const QString &path);

} // namespace attendance
