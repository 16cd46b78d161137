#pragma once

#include <QString>

namespace attendance {

enum class Verdict;

// The desk's sounds, one wave file per verdict in the folder "sound" beside the executable.
QString soundFolder();
QString visitSoundPath(Verdict verdict, const QString &folder = soundFolder());

// Starts the verdict's sound when the voice box is ticked and its file is
// there, and returns at once; whether it started.
bool playVisitSound(Verdict verdict, bool voiceOn, const QString &folder = soundFolder());

// Starts the file playing and returns at once; false when the file is missing.
// A machine without a sound device stays silent.
bool playSoundFile(const QString &path);

} // namespace attendance
