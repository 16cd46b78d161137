#pragma once

#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QWidget;

namespace messaging {

// The boxes both send pages are made of, each labelled on a row of the page's grid.
QLineEdit *addLineBox(QWidget *page, QGridLayout *grid, int row, const QString &label, const char *name);
QPlainTextEdit *addMemo(QWidget *page, QGridLayout *grid, int row, const QString &label, const char *name);
// The byte counter under a memo.
QLabel *addCounter(QWidget *page, QGridLayout *grid, int row, const char *name, const QString &text);
QProgressBar *addProgressBar(QWidget *page, const char *name, const QString &accessibleName);
// A reply number: digits only.
void makeReplyNumberBox(QLineEdit *box);

} // namespace messaging
