#include "attendance/ui/VisitSounds.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

namespace attendance {

QString soundFolder()
{
    return QCoreApplication::applicationDirPath() + "/sound";
}

QString visitSoundPath(VisitSound sound, const QString &folder)
{
    static const QHash<VisitSound, QString> files{
        {VisitSound::NoUsesLeft, "NO1.wav"},    {VisitSound::AlreadyToday, "NO2.wav"},
        {VisitSound::OutsidePeriod, "NO3.wav"}, {VisitSound::OutsideTime, "NO4.wav"},
        {VisitSound::WrongWeekday, "NO5.wav"},  {VisitSound::Admitted, "OK.wav"}};
    return folder + '/' + files.value(sound);
}

bool playSoundFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    // One effect per file for the life of the application: the sound outlives
    // the window that started it, and a machine whose effects never finish
    // playing (no sound device) does not gather a new one at every visit.
    static QHash<QString, QSoundEffect *> effects;
    QSoundEffect *&effect = effects[path];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(path));
    }
    effect->stop();
    effect->play();
    return true;
}

} // namespace attendance
