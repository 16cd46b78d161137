/*
 * Builds the labelled boxes, counters and progress bars of a page. Line boxes and memos go through
 * addLabel, which puts the label in column 0 and the box in column 1 of the given row. Each widget
 * has the page as its parent, so the page owns it and the returned pointer is only for use.
 */
#include "messaging/ui/PageBoxes.h"

#include "app/ui/DialogParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>

using namespace app;

namespace messaging {

namespace {
QLabel *addLabel(QWidget *page, QGridLayout *grid, int row, const QString &text, QWidget *box)
{
    auto *label = buddyLabel(text, box, page);
    grid->addWidget(label, row, 0, Qt::AlignTop);
    grid->addWidget(box, row, 1);
    return label;
}
} // namespace

QLineEdit *addLineBox(QWidget *page, QGridLayout *grid, int row, const QString &label, const char *name)
{
    auto *box = new QLineEdit(page);
    box->setObjectName(name);
    addLabel(page, grid, row, label, box);
    return box;
}

QPlainTextEdit *addMemo(QWidget *page, QGridLayout *grid, int row, const QString &label, const char *name)
{
    auto *memo = new QPlainTextEdit(page);
    memo->setObjectName(name);
    // Tab moves on to the next box instead of typing a tab character into the text.
    memo->setTabChangesFocus(true);
    addLabel(page, grid, row, label, memo);
    return memo;
}

// Takes column 1 only and leaves column 0 of the row empty, so the counter lines up with the
// boxes.
QLabel *addCounter(QWidget *page, QGridLayout *grid, int row, const char *name, const QString &text)
{
    auto *counter = new QLabel(text, page);
    counter->setObjectName(name);
    counter->setAccessibleName("바이트 수");
    counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(counter, row, 1);
    return counter;
}

// Unlike the other boxes, the bar is not put into a grid; the caller has to place it.
QProgressBar *addProgressBar(QWidget *page, const char *name, const QString &accessibleName)
{
    auto *bar = new QProgressBar(page);
    bar->setObjectName(name);
    bar->setAccessibleName(accessibleName);
    bar->setValue(0);
    return bar;
}

void makeReplyNumberBox(QLineEdit *box)
{
    // The star accepts an empty box and any length, so neither is checked here. Typing a dash has
    // no effect.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), box));
}

} // namespace messaging
