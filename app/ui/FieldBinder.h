#pragma once

#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace app {

class DataTable;

// Ties the boxes of a screen to fields of a table's current or edit row:
// load() fills them, store() writes them back. Money boxes show every decimal with
// thousands separators.
class FieldBinder
{
public:
    explicit FieldBinder(DataTable *table) : m_table(table) {}

    void bind(QLineEdit *box, const QString &field);
    void bind(QComboBox *box, const QString &field);
    void bind(QCheckBox *box, const QString &field);
    void bind(QPlainTextEdit *box, const QString &field);

    void load();
    // False, with the reason, at the first value the field refuses; the box gets the focus.
    bool store(QString *error);

private:
    void add(QWidget *box, const QString &field);

    struct Binding
    {
        QWidget *box;
        QString field;
    };
    DataTable *m_table = nullptr;
    QList<Binding> m_bindings;
};

} // namespace app
