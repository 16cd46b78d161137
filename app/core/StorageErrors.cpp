/*
 * Keeps one replaceable handler for the whole process and passes reports to it.
 */
#include "app/core/StorageErrors.h"

namespace app {

namespace {
StorageErrors::Handler &installed()
{
    // Built on first use, whatever the static initialisation order.
    static StorageErrors::Handler handler;
    return handler;
}
} // namespace

void StorageErrors::setHandler(Handler handler)
{
    installed() = std::move(handler);
}

void StorageErrors::report(const QString &action, const QString &error)
{
    if (installed())
        installed()(action, error);
}

} // namespace app
