#pragma once

class QWidget;

namespace app {

enum class RangeCleanup;
class ScreenRegistry;

// The clean-up items of "자료관리" and the tidy-up screen.
void registerCleanupScreens(ScreenRegistry &registry);

// The range dialog, the warning, then the item on the range; the open screens
// see the change. Nothing happens on "취소" or "아니오".
void cleanRange(QWidget *parent, RangeCleanup item);
// "고객매출자료 삭제" after its question.
void clearCustomerSales(QWidget *parent);

} // namespace app
