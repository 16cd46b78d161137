/*
 * Sets the application's fonts and style; it needs an existing QApplication and belongs before the
 * first window.
 */
#include "app/ui/Appearance.h"

#include <QApplication>
#include <QFont>
#include <QProxyStyle>

namespace app {

namespace {
class HintDelayStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Only the tooltip delay changes; other hints keep the base style's answer.
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return 100;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

void installAppearance()
{
    QFont::insertSubstitution("굴림", "NanumGothic");
    QFont::insertSubstitution("굴림체", "NanumGothicCoding");
    QApplication::setFont(QFont("굴림", 9));
    // QApplication takes ownership of the style, so it is not deleted here.
    QApplication::setStyle(new HintDelayStyle);
}

} // namespace app
