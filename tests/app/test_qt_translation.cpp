/*
 * Checks that Qt's own texts, from button captions to a weekday name, are Korean even where the
 * machine is set up in English.
 */
#include "app/ui/QtTranslation.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace app;

class TestQtTranslation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // As on a machine set up in English.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Runs once, before the tests make a dialog. The English default is set first, so Korean
        // can come only from this call.
        QVERIFY(installQtTranslation());
    }

    void standardButtonsSpeakKorean_data()
    {
        QTest::addColumn<QDialogButtonBox::StandardButton>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("ok") << QDialogButtonBox::Ok << "확인";
        QTest::newRow("cancel") << QDialogButtonBox::Cancel << "취소";
        // The ampersand marks the shortcut letter and is part of the text compared.
        QTest::newRow("yes") << QDialogButtonBox::Yes << "예(&Y)";
        QTest::newRow("no") << QDialogButtonBox::No << "아니요(&N)";
    }
    void standardButtonsSpeakKorean()
    {
        QFETCH(QDialogButtonBox::StandardButton, button);
        QFETCH(QString, text);
        QDialogButtonBox box(button);
        QCOMPARE(box.button(button)->text(), text);
    }

    void dialogsSpeakKorean()
    {
        QMessageBox message(QMessageBox::Information, "키네트럼", "저장되었습니다.", QMessageBox::Ok);
        QCOMPARE(message.button(QMessageBox::Ok)->text(), "확인");
        QInputDialog input;
        QCOMPARE(input.okButtonText() + '/' + input.cancelButtonText(), "확인/취소");
        QFileDialog files;
        // A native dialog takes its labels from the platform and would not show Qt's translation.
        files.setOption(QFileDialog::DontUseNativeDialog);
        QCOMPARE(files.labelText(QFileDialog::Accept) + '/' + files.labelText(QFileDialog::Reject),
                 "열기(&O)/취소");
        // Day 1 is Monday. QLocale() is the default locale, so the call must have replaced the
        // English one as well.
        QCOMPARE(QLocale().dayName(1), "월요일");
    }
};

QTEST_MAIN(TestQtTranslation)
#include "test_qt_translation.moc"
