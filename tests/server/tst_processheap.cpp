#include "bench/ResidentMemory.h"
#include "server/ProcessHeap.h"

#include <QString>
#include <QtTest>

#include <mimalloc.h>

#include <cstring>
#include <memory>
#include <vector>

// The programs run on mimalloc: its malloc must be the one every library
// finds, and freed memory goes back to the system at once.
class tst_ProcessHeap : public QObject {
    Q_OBJECT

private slots:
    void mallocIsMimalloc() {
        QVERIFY(server::heapIsMimalloc());
        // What C++ and Qt allocate goes through the same allocator.
        const auto number = std::make_unique<long>(7);
        QVERIFY(mi_is_in_heap_region(number.get()));
        QString text(200, QChar('x'));
        QVERIFY(mi_is_in_heap_region(text.constData()));
    }

    // A list's rows, read and freed, leave the resident memory as it was.
    void freedMemoryIsGivenBackAtOnce() {
        server::settleProcessHeap();
        const long before = bench::residentKiB();
        std::vector<std::unique_ptr<char[]>> rows;
        for (int i = 0; i < 40000; ++i) {
            rows.emplace_back(new char[1000]);
            std::memset(rows.back().get(), 'x', 1000);
        }
        const long grown = bench::residentKiB() - before;
        QVERIFY2(grown > 30000, qPrintable(QString::number(grown)));
        rows.clear();
        const long left = bench::residentKiB() - before;
        QVERIFY2(left < grown / 4, qPrintable(QString("%1 of %2 kB").arg(left).arg(grown)));
    }
};

QTEST_GUILESS_MAIN(tst_ProcessHeap)
#include "tst_processheap.moc"
