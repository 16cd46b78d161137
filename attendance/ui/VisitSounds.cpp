#include "attendance/ui/VisitSounds.h"

#include "attendance/core/CheckInRules.h"
#include "attendance/core/WaveFile.h"

#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMediaDevices>

namespace attendance {

namespace {

// A wave file's samples, played on the default output from the start at each
// play. A machine without an output device stays silent.
class SoundClip : public QObject
{
public:
    SoundClip(const WaveSound &sound, QObject *parent)
        : QObject(parent), m_bytes(sound.samples), m_samples(&m_bytes)
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        QAudioFormat format;
        format.setSampleRate(sound.sampleRate);
        format.setChannelCount(sound.channels);
        format.setSampleFormat(sound.floatSamples          ? QAudioFormat::Float
                               : sound.bitsPerSample == 8  ? QAudioFormat::UInt8
                               : sound.bitsPerSample == 16 ? QAudioFormat::Int16
                                                           : QAudioFormat::Int32);
        m_sink = new QAudioSink(device, format, this);
    }

    void play()
    {
        if (!m_sink)
            return;
        m_sink->stop();
        m_samples.close();
        m_samples.open(QIODevice::ReadOnly);
        m_sink->start(&m_samples);
    }

private:
    QByteArray m_bytes;
    QBuffer m_samples;
    QAudioSink *m_sink = nullptr;
};

} // namespace

QString soundFolder()
{
    return QCoreApplication::applicationDirPath() + "/sound";
}

QString visitSoundPath(Verdict verdict, const QString &folder)
{
    static const QHash<Verdict, QString> files{
        {Verdict::NoUsesLeft, "NO1.wav"},    {Verdict::AlreadyToday, "NO2.wav"},
        {Verdict::OutsidePeriod, "NO3.wav"}, {Verdict::OutsideTime, "NO4.wav"},
        {Verdict::WrongWeekday, "NO5.wav"},  {Verdict::OnHold, "NO6.wav"},
        {Verdict::Admitted, "OK.wav"}};
    return folder + '/' + files.value(verdict);
}

bool playVisitSound(Verdict verdict, bool voiceOn, const QString &folder)
{
    return voiceOn && playSoundFile(visitSoundPath(verdict, folder));
}

bool playSoundFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    // One clip per file for the life of the application: the sound outlives
    // the window that started it. The file is read here, on this thread, so
    // no loading is left in flight when the application ends.
    static QHash<QString, SoundClip *> clips;
    SoundClip *&clip = clips[path];
    if (!clip) {
        QFile file(path);
        WaveSound sound;
        QString error;
        if (!file.open(QIODevice::ReadOnly) || !readWave(file.readAll(), &sound, &error)) {
            clips.remove(path);
            return false;
        }
        clip = new SoundClip(sound, QCoreApplication::instance());
    }
    clip->play();
    return true;
}

} // namespace attendance
