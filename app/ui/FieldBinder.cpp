/*
 * Copies values between a table row and the widgets bound to its fields, in the order they were
 * bound. Both directions find out each widget's kind by casting, so a new kind needs a bind
 * overload and a branch in load and in store. Store only sets values on the row; posting is left
 * to the caller.
 */
#include "app/ui/FieldBinder.h"

#include "app/core/Amounts.h"
#include "app/core/DataTable.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/MoneyBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace app {

namespace {
QString shownValue(const FieldDef *field, const QVariant &value)
{
    if (value.isNull())
        return {};
    // Fifteen digits keep large numbers plain: 1234567 shows as 1234567, where the default six
    // would give 1.23457e+06. They also hide binary rounding, so 0.1 stays 0.1.
    if (field && (field->type == FieldType::Number || field->type == FieldType::Integer))
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}
} // namespace

// A box is known by its field's name, so tests and desktop automation can find it.
void FieldBinder::add(QWidget *box, const QString &field)
{
    // A name already given to the box is kept.
    if (box->objectName().isEmpty())
        box->setObjectName(field);
    m_bindings.append({box, field});
}

// No box is limited to its field's width: a limit cuts typed, pasted and filled-in text
// without a word, while the post refuses an over-long text and says so.
void FieldBinder::bind(QLineEdit *box, const QString &field)
{
    add(box, field);
}

void FieldBinder::bind(QComboBox *box, const QString &field)
{
    add(box, field);
}

void FieldBinder::bind(QCheckBox *box, const QString &field)
{
    add(box, field);
}

void FieldBinder::bind(QPlainTextEdit *box, const QString &field)
{
    add(box, field);
}

void FieldBinder::load()
{
    for (const Binding &b : m_bindings) {
        const QVariant value = m_table->value(b.field);
        const QString text = shownValue(m_table->def().field(b.field), value);
        // MoneyBox is tried first, since a cast also matches derived classes and a more general
        // branch could take the box as plain text.
        if (auto *money = qobject_cast<MoneyBox *>(b.box)) {
            // A null would convert to 0, so it empties the box instead.
            if (value.isNull())
                money->clear();
            else
                money->setValue(value.toDouble());
        } else if (auto *edit = qobject_cast<QLineEdit *>(b.box)) {
            edit->setText(KeyboardFilter::isMoney(edit) && !value.isNull()
                              ? formatAmountExact(value.toDouble())
                              : text);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(b.box)) {
            memo->setPlainText(text);
        } else if (auto *combo = qobject_cast<QComboBox *>(b.box)) {
            // A fixed list that lacks the text gets index -1 and shows no choice, while an
            // editable box shows the text even when it is not in the list.
            const int i = combo->findText(text);
            if (combo->isEditable())
                combo->setEditText(text);
            else
                combo->setCurrentIndex(i);
        } else if (auto *check = qobject_cast<QCheckBox *>(b.box)) {
            // Null reads as unchecked.
            check->setChecked(value.toBool());
        }
    }
}

bool FieldBinder::store(QString *error)
{
    for (const Binding &b : m_bindings) {
        const FieldDef *def = m_table->def().field(b.field);
        QVariant value;
        if (auto *money = qobject_cast<MoneyBox *>(b.box))
            value = money->number();
        else if (auto *edit = qobject_cast<QLineEdit *>(b.box))
            value = edit->text();
        else if (auto *combo = qobject_cast<QComboBox *>(b.box))
            value = combo->currentText();
        else if (auto *check = qobject_cast<QCheckBox *>(b.box))
            value = check->isChecked();
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(b.box))
            value = memo->toPlainText();
        // Numeric fields are handed over as trimmed text, so " 12 " arrives as "12"; other fields
        // keep their spaces. A field without a definition skips this step.
        if (def && (def->type == FieldType::Number || def->type == FieldType::Integer))
            value = value.toString().trimmed();
        // Stops at the first refusal; values set before it are not undone here.
        if (!m_table->setValue(b.field, value)) {
            *error = m_table->lastError();
            b.box->setFocus();
            return false;
        }
    }
    return true;
}

} // namespace app
