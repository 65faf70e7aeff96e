#include "src/shell/WizardCharacter.h"

#include <QRegion>
#include <QtTest>

// The announcing character as the desktop shows it: a tool window of the main
// window (above the program's windows, not above every program), cut to the
// shape of what it draws where the desktop has no translucency (the test
// platform has none).
class tst_Wizard : public QObject {
    Q_OBJECT

private slots:
    void aToolWindowOfTheMainWindow() {
        QWidget mainWindow;
        shell::WizardCharacter wizard(QString(), false, &mainWindow);
        QWidget* view = wizard.window();
        QCOMPARE(view->parentWidget(), &mainWindow);
        QVERIFY(view->isWindow());
        QCOMPARE(view->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(!(view->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(!view->testAttribute(Qt::WA_TranslucentBackground));
    }

    void cutToTheCharacterAndItsBalloon_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("character file") << MAMMO_ASSETS_DIR "/merlin.svg";
        QTest::newRow("built-in drawing") << QString();
    }
    void cutToTheCharacterAndItsBalloon() {
        QFETCH(QString, file);
        QWidget mainWindow;
        shell::WizardCharacter wizard(file, false, &mainWindow);
        QWidget* view = wizard.window();
        wizard.Show();
        wizard.MoveTo(630, 1);
        wizard.Play("idle1_1");
        QTRY_VERIFY(!wizard.busy());
        QCOMPARE(view->pos(), QPoint(630, 1));

        const QRegion bare = view->mask();
        QVERIFY(!bare.isEmpty());
        // The corners around the figure are not part of the window...
        QVERIFY(!bare.contains(QPoint(1, 1)));
        QVERIFY(!bare.contains(QPoint(view->width() - 2, 1)));
        QVERIFY(!bare.contains(QPoint(1, view->height() / 2)));
        // ...the robe is.
        QVERIFY(bare.contains(QPoint(view->width() / 2, view->height() - 20)));

        // While it speaks, the balloon belongs to the window too.
        wizard.setBalloonStyle(1);
        wizard.Speak("You have a discharge notice!");
        QTRY_VERIFY(wizard.balloonShown());
        QWidget* balloon = view->findChild<QWidget*>("balloon");
        QVERIFY(view->mask().contains(balloon->geometry().center()));
        wizard.setBalloonVisible(false);
        QTRY_VERIFY(!wizard.busy());
        QVERIFY(!view->mask().contains(balloon->geometry().center()));
    }
};

QTEST_MAIN(tst_Wizard)
#include "tst_wizard.moc"
