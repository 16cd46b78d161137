/*
 * Sets the default locale first, so formats are Korean even when the translation fails to load.
 * The translator is owned by the application object, which must already exist.
 */
#include "app/ui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

bool installQtTranslation()
{
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    QLocale::setDefault(korean);
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(korean, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace app
