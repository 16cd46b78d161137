// Card reads at the member screen on a large club, as a keyboard-wedge reader
// makes them: the digits of a member number typed into the member grid, then
// Enter looking the member up and checking them in.
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "bench/startup/OpenClub.h"
#include "bench/startup/RunStats.h"
#include "members/ui/TFrmCustomer.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextStream>
#include <QTimer>

using namespace app;
using namespace members;

namespace {

// sendEvent delivers at once and does not take ownership, so the event can live on the stack and
// the key has been handled when this returns.
void press(QWidget *grid, int key, const QString &text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(grid, &event);
}

// Notes when the first window a card opens is shown (the verdict, or a
// greeting, a goods sale, a message) and closes each one, as the desk would.
class WindowCloser : public QObject
{
public:
    // Both pointers are borrowed; the screen and the clock must outlive the filter.
    WindowCloser(const QWidget *screen, const QElapsedTimer *clock) : m_screen(screen), m_clock(clock) {}
    // Milliseconds on the caller's clock; negative while no window has been shown since the last
    // reset.
    double shownMs = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        // Installed on the application, the filter sees the events of every object, so it picks
        // out dialogs being shown and leaves the member screen open.
        if (event->type() == QEvent::Show && dialog && dialog != m_screen) {
            if (shownMs < 0)
                shownMs = m_clock->nsecsElapsed() / 1e6;
            // Put off until the event loop runs again, so that a dialog opened with exec() is
            // already in its own loop and reject() ends it. With the dialog as context, the call
            // is dropped if the dialog is gone by then.
            QTimer::singleShot(0, dialog, &QDialog::reject);
        }
        return false;
    }

private:
    const QWidget *m_screen = nullptr;
    const QElapsedTimer *m_clock = nullptr;
};

} // namespace

int main(int argc, char *argv[])
{
    // Must be set before QApplication is constructed, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: bench_card_read APPDIR [CARDS]" << Qt::endl;
        return 1;
    }
    const int cards = args.size() > 1 ? args[1].toInt() : 200;
    TDm dm;
    if (QString error; !openClub(args[0], dm, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    if (dm.DbSetUp->text("Reader") != "KBWedge" || dm.DbGomast->recordCount() == 0) {
        QTextStream(stderr) << "the club needs members and the reader \"KBWedge\"" << Qt::endl;
        return 1;
    }

    TFrmCustomer screen;
    screen.show();
    QApplication::processEvents();
    // Numbers spread over the whole list, read in advance.
    const int members = dm.DbGomast->recordCount();
    QStringList numbers;
    for (int i = 0; i < cards; ++i) {
        // The multiplier scatters the reads instead of walking the list in order. With 200 cards
        // and 10,000 members, card 1 gives 7919 % 200 = 119 and row 5950, card 2 gives 38 and row
        // 1900. The 64-bit product keeps large counts from overflowing.
        dm.DbGomast->moveTo(int((qint64(i) * 7919 % cards) * members / cards));
        numbers << dm.DbGomast->text("Gono");
    }
    dm.DbGomast->first();

    QList<double> typing;
    QList<double> verdicts;
    QList<double> lookups;
    int wrong = 0;
    QElapsedTimer timer;
    WindowCloser closer(&screen, &timer);
    app.installEventFilter(&closer);
    for (const QString &number : numbers) {
        // The windows of the previous card may have taken the focus.
        screen.DBGridCust->setFocus();
        timer.start();
        for (const QChar digit : number)
            press(screen.DBGridCust, Qt::Key_0 + digit.digitValue(), digit);
        // Part of the timed span, so work the grid has queued counts as typing time.
        QApplication::processEvents();
        typing << timer.nsecsElapsed() / 1e6;
        timer.start();
        // Cleared for each card, so that only the first window after this Enter is noted.
        closer.shownMs = -1;
        // When Enter opens windows with exec(), this returns only after the closer has ended them,
        // so the lookup time includes their closing.
        press(screen.DBGridCust, Qt::Key_Return);
        QApplication::processEvents();
        lookups << timer.nsecsElapsed() / 1e6;
        // A card that opens no window adds nothing here, so there can be fewer verdicts than
        // cards.
        if (closer.shownMs >= 0)
            verdicts << closer.shownMs;
        // The lookup should have left the table on the member whose number was typed; a different
        // current row counts as not found.
        wrong += dm.DbGomast->text("Gono") != number;
    }
    const auto report = [&](const char *what, QList<double> times) {
        const RunStats stats = statsOf(times);
        // The list came by value, so sorting leaves the caller's order alone and puts the longest
        // time last.
        std::sort(times.begin(), times.end());
        out << what << ": median " << stats.median << " ms, p99 " << p99Of(times) << " ms, worst "
            << times.last() << " ms (" << times.size() << " times)" << Qt::endl;
    };
    out << members << " members, " << cards << " cards" << Qt::endl;
    report("digits into the grid", typing);
    report("Enter to the first window shown (the verdict)", verdicts);
    report("Enter to the screen ready again (window closed, screen activated)", lookups);
    out << "peak RSS: " << megabytes(peakKb()) << Qt::endl;
    out << "cards not found: " << wrong << Qt::endl;
    screen.reject();
    return wrong ? 1 : 0;
}
