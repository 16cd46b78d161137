#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

// The practice gateway for one test: its configuration file in a temporary
// folder, named by KINETRUM_PRACTICE_GATEWAY while this object lives, and the
// batches it recorded read back.
class PracticeGateway
{
public:
    PracticeGateway();
    ~PracticeGateway();
    PracticeGateway(const PracticeGateway &) = delete;
    PracticeGateway &operator=(const PracticeGateway &) = delete;

    // The library this build made, beside the kinetrum executable.
    static QString libraryPath();

    // One key of the configuration (user, password, state, payMethod,
    // balance, serviceNumber, senderName, mobile, record, delayMs, price,
    // refuse, fail), written at once; the gateway reads it at the next login.
    void set(const QString &key, const QString &value);
    QString configFile() const;
    QString recordFile() const;
    // Every accepted batch, in the order the gateway accepted them.
    QList<QJsonObject> sentBatches() const;

private:
    void write() const;

    QTemporaryDir m_dir;
    QMap<QString, QString> m_values;
    QByteArray m_previousSetting;
};
