/*
 * Types text into a DateBox inside a dialog, leaves the box with Tab, and checks what it then
 * holds. Each data row pairs the typed text with the text expected after leaving; the second line
 * edit is there to receive the focus.
 */
#include "app/ui/DateBox.h"
#include "tests/support/ScreenDriving.h"

#include <QDialog>
#include <QTest>
#include <QVBoxLayout>

using namespace app;

class TestDateBox : public QObject
{
    Q_OBJECT
private slots:
    void digitsBecomeTheDateOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::newRow("eight digits") << "20261215"
                                      << "2026-12-15";
        QTest::newRow("already written out") << "2026-12-15"
                                             << "2026-12-15";
        // What is no date stays as typed, for the form's rule to refuse.
        QTest::newRow("no such day") << "20261332"
                                     << "20261332";
        QTest::newRow("too few digits") << "261215"
                                        << "261215";
        QTest::newRow("letters") << "2026121a"
                                 << "2026121a";
    }
    void digitsBecomeTheDateOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QDialog dialog;
        auto *date = new DateBox(&dialog);
        auto *after = new QLineEdit(&dialog);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(date);
        layout->addWidget(after);
        // Focus moves need an active window, so the dialog is shown before setFocus() and the key
        // events.
        showActive(&dialog);
        date->setFocus();
        QTest::keyClicks(date, typed);
        // Typing alone rewrites nothing: 20261215 stays as it is until the focus leaves, then
        // reads 2026-12-15.
        QCOMPARE(date->text(), typed);
        QTest::keyClick(date, Qt::Key_Tab);
        QVERIFY(after->hasFocus());
        QCOMPARE(date->text(), left);
    }
};

QTEST_MAIN(TestDateBox)
#include "test_date_box.moc"
