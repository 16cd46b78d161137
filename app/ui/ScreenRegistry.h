#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

class QWidget;

namespace app {

// Who may open a screen. The screens that can change how the club works,
// replace its data or carry it off are for "제한없음" only, by whatever path
// they are opened.
enum class Access
{
    Everyone,
    Unrestricted
};

// Which menu items open which screens. Each subsystem registers its own; the
// main window enables an item once something opens it, and disables the
// unrestricted ones for "기능제한". Items are named by their menu object
// names ("menuCustomer").
class ScreenRegistry
{
public:
    using Opener = std::function<void(QWidget *parent)>;

    void add(const QString &menuItem, Opener opener, Access access = Access::Everyone);
    // A modal screen made, run and destroyed at each choice of the item.
    template <class Screen> void addModal(const QString &menuItem, Access access = Access::Everyone)
    {
        add(
            menuItem,
            [](QWidget *parent) {
                Screen screen(parent);
                screen.exec();
            },
            access);
    }
    // Empty when nothing opens the item.
    Opener opener(const QString &menuItem) const { return m_openers.value(menuItem); }
    bool unrestrictedOnly(const QString &menuItem) const { return m_unrestricted.contains(menuItem); }

private:
    QHash<QString, Opener> m_openers;
    QSet<QString> m_unrestricted;
};

// False, with the operator told, when "기능제한" is logged on.
bool unrestrictedMayGoOn(QWidget *parent);

} // namespace app
