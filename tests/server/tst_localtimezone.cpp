#include "server/LocalTimeZone.h"

#include <QDateTime>
#include <QFileInfo>
#include <QtTest>

#include <ctime>

namespace {

// The offsets from UTC of local times in both halves of a year, as the C
// library works them out under the TZ of the moment.
QList<int> localOffsets() {
    tzset();
    QList<int> offsets;
    for (const QDate& day : {QDate(2026, 1, 15), QDate(2026, 7, 15)})
        offsets << QDateTime(day, QTime(12, 0)).offsetFromUtc();
    return offsets;
}

} // namespace

class tst_LocalTimeZone : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_given = qgetenv("TZ");
        m_wasSet = qEnvironmentVariableIsSet("TZ");
    }
    void cleanup() {
        if (m_wasSet)
            qputenv("TZ", m_given);
        else
            qunsetenv("TZ");
        tzset();
    }

    // Naming the system's zone changes no local time.
    void theSystemZoneIsNamedAndKept() {
        if (!QFileInfo::exists("/etc/localtime"))
            QSKIP("This system has no zone file.");
        qunsetenv("TZ");
        const QList<int> before = localOffsets();
        server::settleLocalTimeZone();
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        QCOMPARE(localOffsets(), before);
    }

    // A zone the user chose stays theirs.
    void aZoneTheUserSetIsLeftAlone() {
        qputenv("TZ", "Asia/Manila");
        const QList<int> before = localOffsets();
        server::settleLocalTimeZone();
        QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Manila"));
        QCOMPARE(localOffsets(), before);
    }

private:
    QByteArray m_given;
    bool m_wasSet = false;
};

QTEST_GUILESS_MAIN(tst_LocalTimeZone)
#include "tst_localtimezone.moc"
