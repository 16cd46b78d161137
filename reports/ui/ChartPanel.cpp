/*
 * Frames one chart with a print and a save button. The view holds the current chart, and both
 * buttons read it at the moment of the click, so they act on whatever setChart put there last,
 * with its title as the page heading. The output itself is done by the chart output functions.
 */
#include "reports/ui/ChartPanel.h"

#include "app/ui/Msg.h"
#include "reports/ui/ChartOutput.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace app;

namespace reports {

ChartPanel::ChartPanel(const QString &name, const QString &fileStem, QWidget *parent)
    : QWidget(parent), m_fileStem(fileStem)
{
    m_view = new QChartView(this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setAccessibleName(name);
    m_view->setFocusPolicy(Qt::NoFocus);
    btnPrint = new QPushButton("출력", this);
    btnSave = new QPushButton("저장", this);
    // Five panels have these buttons: the chart's name tells them apart.
    btnPrint->setAccessibleName(name + " 출력");
    btnSave->setAccessibleName(name + " 저장");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnSave);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    connect(btnPrint, &QPushButton::clicked, this, &ChartPanel::btnPrintClick);
    connect(btnSave, &QPushButton::clicked, this, &ChartPanel::btnSaveClick);
}

void ChartPanel::setChart(QChart *chart)
{
    QChart *previous = m_view->chart();
    m_view->setChart(chart);
    // QChartView hands the replaced chart back to its caller, so it is deleted here, after the
    // view has let go of it. Pass a different chart each time: the current one would be deleted
    // while shown.
    delete previous;
}

QChart *ChartPanel::chart() const
{
    return m_view->chart();
}

void ChartPanel::btnPrintClick()
{
    QString error;
    if (!previewChart(this, m_view, chart()->title(), &error))
        Msg::error(this, error);
}

void ChartPanel::btnSaveClick()
{
    saveChart(this, m_view, chart()->title(), m_fileStem);
}

} // namespace reports
