#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPrinter;
class QPushButton;
class QWebEngineHttpRequest;
class QWebEngineView;

namespace messaging {

// The service's web pages in a browser of their own: back, stop, reload,
// print and close, and the browser's status below.
class TFrmDspWeb : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDspWeb(QWidget *parent);
    ~TFrmDspWeb() override;

    QWebEngineView *WebBrowser1 = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnStop = nullptr;
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnClose = nullptr;
    QLabel *StatusBar1 = nullptr;

    void load(const QWebEngineHttpRequest &request);
    void btnPrintClick();

    void done(int result) override;

private:
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace messaging
