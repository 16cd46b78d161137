#include "members/core/PhotoNames.h"

#include "app/core/DataTable.h"

#include <QFileInfo>

using namespace app;

namespace members {

QString photoPath(const QString &photoFolder, const QString &imgpath)
{
    // A name stored by hand or by an older release may carry folders: only its last part counts.
    const QString name = QFileInfo(imgpath).fileName();
    if (name.isEmpty() || name == "." || name == "..")
        return {};
    QString folder = photoFolder;
    while (folder.endsWith('/'))
        folder.chop(1);
    return folder + '/' + name;
}

bool storePhotoName(DataTable *members, const QVariant &imgpath, QString *error)
{
    if (members->edit() && members->setValue("imgpath", imgpath) && members->post())
        return true;
    *error = members->lastError();
    members->cancel();
    return false;
}

} // namespace members
