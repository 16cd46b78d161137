#include "attendance/ui/VisitSounds.h"

#include "attendance/core/CheckInRules.h"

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
