// A workstation killed in the middle of a commit over several files of the
// embedded server: it changes RADIOLOGY and REPORTS in one transaction and
// dies at the chosen moment of the commit, as a process killed by the user
// or the system would.
//
//   mammo-test-killed-commit FOLDER made       dies once the master journal
//                                              exists, before any file's
//                                              journal names it
//   mammo-test-killed-commit FOLDER deleting   dies as it deletes the master
//                                              journal, every file written
//
// The moments are caught in a VFS of its own put before SQLite's default one.

#include "server/Backend.h"
#include "server/Error.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

enum class Moment { MasterMade, MasterDeleting };

sqlite3_vfs* g_default = nullptr;
sqlite3_vfs g_killing;
Moment g_moment = Moment::MasterMade;

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = g_default->xOpen(g_default, name, file, flags, outFlags);
    if (g_moment == Moment::MasterMade && (flags & SQLITE_OPEN_SUPER_JOURNAL))
        std::raise(SIGKILL);
    return rc;
}

int deleteFile(sqlite3_vfs*, const char* name, int syncDir) {
    if (g_moment == Moment::MasterDeleting && name && std::strstr(name, "-mj"))
        std::raise(SIGKILL);
    return g_default->xDelete(g_default, name, syncDir);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3 || (std::strcmp(argv[2], "made") != 0 && std::strcmp(argv[2], "deleting") != 0)) {
        std::fprintf(stderr, "usage: %s FOLDER made|deleting\n", argv[0]);
        return 2;
    }
    g_moment = std::strcmp(argv[2], "made") == 0 ? Moment::MasterMade : Moment::MasterDeleting;
    g_default = sqlite3_vfs_find(nullptr);
    g_killing = *g_default;
    g_killing.zName = "mammo-killed-commit";
    g_killing.pNext = nullptr;
    g_killing.xOpen = openFile;
    g_killing.xDelete = deleteFile;
    sqlite3_vfs_register(&g_killing, 1);

    try {
        auto backend = server::Backend::open(QString::fromLocal8Bit(argv[1]),
                                             server::Backend::Mode::OpenExisting);
        server::Transaction transaction(*backend);
        backend->exec("UPDATE RADIOLOGY.tbMammoSlip SET RefNum = 999");
        backend->exec("INSERT INTO REPORTS.tbChargeSlip (UserID, ItemID) VALUES ('KILLED', 'X')");
        transaction.commit();
    } catch (const server::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 3;
    }
    std::fprintf(stderr, "the commit was not killed\n");
    return 1;
}
