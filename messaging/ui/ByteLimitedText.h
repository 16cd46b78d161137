#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QPlainTextEdit;

namespace messaging {

// Keeps a message memo within what the service takes: at every change the
// counter shows the bytes in the Korean code page ("12/80 Byte"); characters
// the code page lacks are taken out, and a text over the limit is cut to it,
// each with a short message.
class ByteLimitedText : public QObject
{
    Q_OBJECT
public:
    // suffix follows the byte count: "/80 Byte".
    ByteLimitedText(QPlainTextEdit *memo, QLabel *counter, int limit, const QString &suffix);

private:
    void textChanged();

    QPlainTextEdit *m_memo = nullptr;
    QLabel *m_counter = nullptr;
    int m_limit = 0;
    QString m_suffix;
    bool m_changing = false;
};

} // namespace messaging
