/*
 * Exercises the money box alone and behind a FieldBinder: when its text is selected, how
 * separators go on entry and return on leaving, what typing and pasting let in, and whether an
 * amount survives load, store and post. A slot ending in _data fills the table for the slot of the
 * same name, which runs once per row and fetches the columns by name. Form puts the box between
 * two focus stops, so that enter() and leave() move the focus by real Tab keys. The binder test
 * also reads the database through a second connection, to see what post() wrote.
 */
#include "app/core/TDm.h"
#include "app/ui/DateBox.h"
#include "app/ui/FieldBinder.h"
#include "app/ui/MoneyBox.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/TestAppDir.h"

#include <QClipboard>
#include <QDialog>
#include <QSqlQuery>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

using namespace app;

namespace {
// A money box between two plain boxes, so it can be entered and left.
struct Form
{
    // Has to stay the first member: the initialisers below pass its address as parent, and as
    // parent it deletes the three boxes.
    QDialog dialog;
    QLineEdit *before = new QLineEdit(&dialog);
    MoneyBox *money = new MoneyBox(&dialog);
    QLineEdit *after = new QLineEdit(&dialog);

    Form()
    {
        auto *layout = new QVBoxLayout(&dialog);
        // The cast gives the braced list a single element type; a mix of QLineEdit and MoneyBox
        // pointers would not compile. Tab order comes from the order in which the boxes were
        // created above, not from this layout.
        for (QLineEdit *box : {before, static_cast<QLineEdit *>(money), after})
            layout->addWidget(box);
        // A widget has focus only in an active window, so the hasFocus() checks depend on this.
        showActive(&dialog);
    }
    void enter()
    {
        // Starting from the box in front makes the focus arrive with the Tab reason, as it does
        // for a user. Calling setFocus() on the money box itself would pass Qt::OtherFocusReason.
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
    }
    void leave() { QTest::keyClick(money, Qt::Key_Tab); }
};
} // namespace

class TestMoneyBox : public QObject
{
    Q_OBJECT
private slots:
    // Number, money and date boxes are typed over when the keyboard or a pick
    // brings the focus; a click, a menu or another window closing keeps the cursor.
    void typedOverWhenTheKeyboardBringsTheFocus_data()
    {
        QTest::addColumn<bool>("dateBox");
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("selected");
        for (const bool dateBox : {false, true}) {
            const char *kind = dateBox ? "date, " : "money, ";
            // The reason travels as int because the column is declared as int; the test casts it
            // back to Qt::FocusReason. The prefix keeps row names distinct between the two passes.
            QTest::addRow("%sEnter or Tab", kind) << dateBox << int(Qt::TabFocusReason) << true;
            QTest::addRow("%sUp or Backtab", kind) << dateBox << int(Qt::BacktabFocusReason) << true;
            QTest::addRow("%sa pick", kind) << dateBox << int(Qt::OtherFocusReason) << true;
            QTest::addRow("%sa click", kind) << dateBox << int(Qt::MouseFocusReason) << false;
            QTest::addRow("%sa menu closed", kind) << dateBox << int(Qt::PopupFocusReason) << false;
        }
    }
    void typedOverWhenTheKeyboardBringsTheFocus()
    {
        QFETCH(bool, dateBox);
        QFETCH(int, reason);
        Form form;
        // Declared after form, so it is destroyed first and removes itself from the dialog. The
        // other way round, the dialog would try to delete an object on the stack.
        DateBox date(&form.dialog);
        date.setText("2024-03-15");
        // A child added to a window that is already visible stays hidden until shown, and a hidden
        // box cannot take the focus.
        date.show();
        form.money->setValue(1500);
        QLineEdit *box = dateBox ? static_cast<QLineEdit *>(&date) : form.money;
        box->setFocus(Qt::FocusReason(reason));
        QVERIFY(box->hasFocus());
        // Only a selection of the whole text counts. It is compared with the text as it stands
        // after the focus arrived, so it does not matter that 1,500 has become 1500 by then.
        QTEST(box->hasSelectedText() && box->selectedText() == box->text(), "selected");
    }

    void separatorsGoOnEnteringAndComeBackOnLeaving_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("entered");
        QTest::newRow("zero") << 0.0 << "0"
                              << "0";
        QTest::newRow("under a thousand") << 999.0 << "999"
                                          << "999";
        QTest::newRow("millions") << 1234567.0 << "1,234,567"
                                  << "1234567";
        QTest::newRow("negative with decimals") << -1234567.25 << "-1,234,567.25"
                                                << "-1234567.25";
        // Sixteen significant digits: a display rounded to fewer would lose the final 1.
        QTest::newRow("a tiny fraction kept") << 1234.000000000001 << "1,234.000000000001"
                                              << "1234.000000000001";
    }
    void separatorsGoOnEnteringAndComeBackOnLeaving()
    {
        QFETCH(double, value);
        QFETCH(QString, left);
        QFETCH(QString, entered);
        Form f;
        f.money->setValue(value);
        QCOMPARE(f.money->text(), left);
        // alignment() also carries the vertical flags, so they are masked off before comparing.
        QCOMPARE(f.money->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        f.enter();
        QVERIFY(f.money->hasFocus());
        QCOMPARE(f.money->text(), entered);
        // number() gives the plain form in both states; only text() gains separators once the box
        // is left.
        QCOMPARE(f.money->number(), entered);
        f.leave();
        QVERIFY(f.after->hasFocus());
        QCOMPARE(f.money->text(), left);
        QCOMPARE(f.money->number(), entered);
        // A value set while the box is being edited shows without separators.
        f.enter();
        f.money->setValue(value);
        QCOMPARE(f.money->text(), entered);
    }

    void typingTakesOnlyANumber_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::newRow("digits") << "1234000"
                                << "1234000"
                                << "1,234,000";
        QTest::newRow("letters do not enter") << "12a3b4"
                                              << "1234"
                                              << "1,234";
        QTest::newRow("negative decimal") << "-500.75"
                                          << "-500.75"
                                          << "-500.75";
        // Each key is judged alone: the minus after 5 is dropped and the 0 still goes in, which
        // leaves 50.
        QTest::newRow("minus only in front") << "5-0"
                                             << "50"
                                             << "50";
        // The second point is dropped but the 3 is kept, so 1.2.3 becomes 1.23.
        QTest::newRow("one decimal point") << "1.2.3"
                                           << "1.23"
                                           << "1.23";
        QTest::newRow("separators may be typed") << "1,500,000"
                                                 << "1,500,000"
                                                 << "1,500,000";
        QTest::newRow("nothing but junk") << "abc+ "
                                          << ""
                                          << "";
        // A minus has to be accepted before its digits can follow, and leaving the box does not
        // remove it.
        QTest::newRow("a lone minus stays") << "-"
                                            << "-"
                                            << "-";
    }
    void typingTakesOnlyANumber()
    {
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        Form f;
        f.enter();
        QTest::keyClicks(f.money, keys);
        QCOMPARE(f.money->text(), typed);
        f.leave();
        QCOMPARE(f.money->text(), left);
    }

    void pastedJunkIsRefusedWhole_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("number");
        QTest::newRow("with separators") << "1,234,000"
                                         << "1234000";
        QTest::newRow("negative decimal") << "-7.5"
                                          << "-7.5";
        // The leading 12 is not salvaged: one bad character refuses the whole paste, unlike
        // typing, where only the bad key is lost.
        QTest::newRow("with a unit") << "12만원"
                                     << "9";
        QTest::newRow("trailing letters") << "1234abc"
                                          << "9";
        QTest::newRow("spaces") << "1 234"
                                << "9";
        // A general number parser would read this as 100000, but the box takes no exponent.
        QTest::newRow("exponent") << "1e5"
                                  << "9";
    }
    void pastedJunkIsRefusedWhole()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, number);
        Form f;
        f.enter();
        // The 9 marks a refusal, since it survives only if the paste changes nothing. It is
        // selected so that an accepted paste replaces it: -7.5 must give -7.5, not 9-7.5.
        f.money->setText("9");
        f.money->selectAll();
        QGuiApplication::clipboard()->setText(pasted);
        f.money->paste();
        QCOMPARE(f.money->number(), number);
    }

    // Loading a stored amount into the box and storing it back changes nothing.
    void roundTripThroughTheBinderKeepsTheAmount_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << QVariant(1234567.0) << "1,234,567";
        QTest::newRow("credit") << QVariant(-1234567.5) << "-1,234,567.5";
        QTest::newRow("a tenth") << QVariant(0.1) << "0.1";
        QTest::newRow("many decimals") << QVariant(1234.000000000001) << "1,234.000000000001";
        QTest::newRow("empty") << QVariant() << "";
    }
    void roundTripThroughTheBinderKeepsTheAmount()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        QVERIFY(dm);
        DataTable *members = dm->DbGomast;
        QVERIFY(members->append());
        QVERIFY(members->setValue("Gono", "00001"));
        QVERIFY(members->setValue("MiPay", stored));
        QVERIFY2(members->post(), qPrintable(members->lastError()));

        Form f;
        FieldBinder binder(members);
        binder.bind(f.money, "MiPay");
        binder.load();
        QCOMPARE(f.money->text(), shown);
        // store() runs between edit() and post(): the binder fills the record being edited, and
        // post() writes it.
        QVERIFY(members->edit());
        QString error;
        QVERIFY2(binder.store(&error), qPrintable(error));
        QVERIFY(members->post());
        ReaderConnection disk(dir.dataDir());
        const QVariant onDisk = disk.scalar("SELECT MiPay FROM Gomast");
        // A null converts to 0.0, so comparing the doubles alone could not tell an empty amount
        // from a stored zero.
        QCOMPARE(onDisk.isNull(), stored.isNull());
        QCOMPARE(onDisk.toDouble(), stored.toDouble());

        // A typed amount is stored as the number, separators or not.
        f.enter();
        // Selected so that the typed keys replace the loaded amount instead of adding to it.
        f.money->selectAll();
        QTest::keyClicks(f.money, "-2,500.75");
        f.leave();
        QVERIFY(members->edit());
        QVERIFY2(binder.store(&error), qPrintable(error));
        QVERIFY(members->post());
        QCOMPARE(disk.scalar("SELECT MiPay FROM Gomast").toDouble(), -2500.75);
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMoneyBox)
#include "test_money_box.moc"
