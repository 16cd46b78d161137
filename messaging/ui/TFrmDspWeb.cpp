/*
 * Runs a small browser in a dialog. load() starts a request, the buttons act on the web view, and
 * the view's signals keep the status line and the window title current. Printing goes on after
 * btnPrintClick() has returned, so the printer is a member that printFinished releases. The close
 * button goes through reject() to done(), which stops the page before the dialog ends.
 */
#include "messaging/ui/TFrmDspWeb.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace messaging {

TFrmDspWeb::TFrmDspWeb(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("크로샷");
    resize(1000, 720);
    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName("WebBrowser1");
    WebBrowser1->setAccessibleName("크로샷 웹 페이지");
    btnBack = new QPushButton("뒤로", this);
    btnStop = new QPushButton("중지", this);
    btnRefresh = new QPushButton("새로고침", this);
    btnPrint = new QPushButton("출력", this);
    btnClose = new QPushButton("닫기", this);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setAccessibleName("상태");

    auto *buttons = new QHBoxLayout;
    const QList<std::pair<QPushButton *, const char *>> named{{btnBack, "btnBack"},
                                                              {btnStop, "btnStop"},
                                                              {btnRefresh, "btnRefresh"},
                                                              {btnPrint, "btnPrint"},
                                                              {btnClose, "btnClose"}};
    for (const auto &[button, name] : named) {
        button->setObjectName(name);
        // Push buttons in a QDialog are auto-default; without this, Enter could click one of them.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(WebBrowser1, 1);
    layout->addWidget(StatusBar1);

    connect(btnBack, &QPushButton::clicked, WebBrowser1, &QWebEngineView::back);
    connect(btnStop, &QPushButton::clicked, WebBrowser1, &QWebEngineView::stop);
    connect(btnRefresh, &QPushButton::clicked, WebBrowser1, &QWebEngineView::reload);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmDspWeb::btnPrintClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(WebBrowser1, &QWebEngineView::loadStarted, this, [this] { StatusBar1->setText("여는 중..."); });
    // Only %1 is replaced, the last percent sign is plain text: 40 shows as "여는 중... 40%".
    connect(WebBrowser1, &QWebEngineView::loadProgress, this,
            [this](int percent) { StatusBar1->setText(QString("여는 중... %1%").arg(percent)); });
    connect(WebBrowser1, &QWebEngineView::loadFinished, this, [this](bool ok) {
        StatusBar1->setText(ok ? WebBrowser1->url().toString() : "페이지를 열 수 없습니다.");
    });
    // The signal comes with an empty address when the pointer leaves a link; the status then goes
    // back to the page's own address.
    connect(WebBrowser1->page(), &QWebEnginePage::linkHovered, this, [this](const QString &url) {
        StatusBar1->setText(url.isEmpty() ? WebBrowser1->url().toString() : url);
    });
    connect(WebBrowser1, &QWebEngineView::titleChanged, this, &QWidget::setWindowTitle);
    // The page prints after print() returns, so the printer lives until then.
    connect(WebBrowser1, &QWebEngineView::printFinished, this, [this] { m_printer.reset(); });
}

// Defined here because the header only forward-declares QPrinter, and unique_ptr needs the
// complete type to delete it.
TFrmDspWeb::~TFrmDspWeb() = default;

void TFrmDspWeb::load(const QWebEngineHttpRequest &request)
{
    WebBrowser1->load(request);
}

// m_printer also serves as the busy mark: it is set from here until printFinished, or until the
// print dialog is cancelled.
void TFrmDspWeb::btnPrintClick()
{
    if (m_printer)
        return; // the last page is still printing
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(m_printer.get(), this);
    if (dialog.exec() != QDialog::Accepted) {
        // No print job starts, so printFinished will not come to release the printer; left set, it
        // would block every later print.
        m_printer.reset();
        return;
    }
    WebBrowser1->print(m_printer.get());
}

// The load is stopped first, so that it does not go on behind a closed dialog.
void TFrmDspWeb::done(int result)
{
    WebBrowser1->stop();
    QDialog::done(result);
}

} // namespace messaging
