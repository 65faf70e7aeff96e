#include "server/ProcessHeap.h"

#include <QString>
#include <QtTest>

#include <mimalloc.h>

#include <memory>

// The programs run on mimalloc: its malloc must be the one every library
// finds, and freed pages go back to the system at once.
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

    void freedPagesAreResetAtOnce() {
        server::settleProcessHeap();
        QCOMPARE(mi_option_get(mi_option_page_reset), 1L);
        QCOMPARE(mi_option_get(mi_option_decommit_delay), 0L);
    }
};

QTEST_GUILESS_MAIN(tst_ProcessHeap)
#include "tst_processheap.moc"
