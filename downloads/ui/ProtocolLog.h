#pragma once

#include <QListWidget>

namespace downloads {

// The download window's protocol log: lines sent ("->> ") in red, all others
// in blue, the selected one white on dark blue. Each new line is selected.
class ProtocolLog : public QListWidget
{
    Q_OBJECT
public:
    explicit ProtocolLog(QWidget *parent = nullptr);

    void addLine(const QString &text);
    void addSent(const QStringList &lines);
    void addReceived(const QStringList &lines);
    static bool isSentLine(const QString &text) { return text.mid(1, 2) == ">>"; }
};

} // namespace downloads
