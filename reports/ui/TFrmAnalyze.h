#pragma once

#include "reports/core/ReportQuery.h"

#include <QDialog>
#include <QSet>

class QAction;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace app {
class DataGrid;
}

namespace reports {

class StatementModel;

// "분석": the one viewer of every report. Its grid reads the report's rows
// a window at a time; the pop-up menu puts conditions, sorts and hides columns,
// and each change runs the report again. The column layout is kept per report
// title in Kinetrum.ini.
class TFrmAnalyze : public QDialog
{
    Q_OBJECT
public:
    // state: the launch's report (code, period, program); its conditions and
    // sort belong to this window from now on.
    TFrmAnalyze(QWidget *parent, const ReportState &state);
    ~TFrmAnalyze() override;

    QLabel *dspsdate = nullptr;
    QLabel *dspedate = nullptr;
    QLabel *dspCnt = nullptr;
    QPushButton *btnMessage = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnQuit = nullptr;
    app::DataGrid *DBGrid = nullptr;
    QListWidget *ListBox1 = nullptr; // the conditions
    QListWidget *ListBox2 = nullptr; // the sort
    QMenu *PopupMenu = nullptr;
    QAction *menuFillter = nullptr;
    QAction *menuDisFillter = nullptr;
    QAction *menuUpSort = nullptr;
    QAction *menuDownSort = nullptr;
    QAction *menuFieldHide = nullptr;
    QAction *menuFieldView = nullptr;
    QAction *menuMessage = nullptr;
    QAction *menuSendEmail = nullptr;
    QAction *menuPrnLabel = nullptr;

    const ReportState &state() const { return m_state; }
    StatementModel *model() const { return m_model; }
    bool isQueryOpen() const;

    // The report's statement from the state, its rows on the grid, the
    // captions and hidden fields; false (the operator told the engine's
    // reason, the grid empty) when the statement is refused.
    bool RunReport();
    // The saved layout and the row count, after every run.
    void RefreshReportView();
    // The mailing list of 101-105 on Dm->DmQuery; false for other reports.
    bool OpenMailingList();

    void menuFillterClick();
    void menuDisFillterClick();
    void menuUpSortClick();
    void menuDownSortClick();
    void menuFieldHideClick();
    void menuFieldViewClick();
    void menuMessageClick();
    void menuSendEmailClick();
    void menuPrnLabelClick();
    void btnSaveClick();
    void btnPrintClick();
    // Ctrl+Enter: report 101 opens the member of the row.
    void editMemberOfRow();
    // The printout's title: the caption, and the period when the report has one.
    QString printTitle() const;
    // The pop-up menu at the current cell, as the context-menu key opens it.
    void showPopupMenu();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHBoxLayout *buildTopPanel();
    void buildPopupMenu();
    void FormActivate();
    void rerun();
    void sortBy(const QString &dir, const QString &boxText);
    void showConditions();
    // The grid's selected column, or its first shown one when no cell is current; -1 when none.
    int selectedColumn() const;

    ReportState m_state;
    StatementModel *m_model = nullptr;
    QSet<int> m_noColumn; // the fields the report hides
    bool m_activated = false;
};

} // namespace reports
