#include "server/LocalTimeZone.h"

#include <QFileInfo>
#include <QtGlobal>

namespace server {

void settleLocalTimeZone() {
#if defined(Q_OS_LINUX)
    const char* const systemZone = "/etc/localtime";
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(systemZone))
        qputenv("TZ", QByteArray(":") + systemZone);
#endif
}

} // namespace server
