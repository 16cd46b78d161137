/*
 * Hands every caller the same session, built on the first call.
 */
#include "app/core/Session.h"

namespace app {

Session &session()
{
    static Session current;
    return current;
}

} // namespace app
