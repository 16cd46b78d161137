/*
 * Holds key and value settings and rewrites the whole configuration file from them at each change.
 * The constructor writes the file before it points the environment variable there, and the
 * destructor puts the earlier setting back. Sent batches are read from a record file with one JSON
 * object per line.
 */
#include "tests/support/PracticeGateway.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTest>

namespace {
constexpr const char *Setting = "KINETRUM_PRACTICE_GATEWAY";
}

// The old setting is taken in the initializer, before the body overwrites it.
PracticeGateway::PracticeGateway() : m_previousSetting(qgetenv(Setting))
{
    write();
    qputenv(Setting, QFile::encodeName(configFile()));
}

PracticeGateway::~PracticeGateway()
{
    if (m_previousSetting.isEmpty())
        qunsetenv(Setting);
    else
        qputenv(Setting, m_previousSetting);
}

QString PracticeGateway::libraryPath()
{
    return KINETRUM_PRACTICE_GATEWAY_LIBRARY;
}

void PracticeGateway::set(const QString &key, const QString &value)
{
    m_values.insert(key, value);
    write();
}

QString PracticeGateway::configFile() const
{
    return m_dir.filePath("practice-gateway.ini");
}

QString PracticeGateway::recordFile() const
{
    return m_values.value("record", m_dir.filePath("practice-gateway-sent.jsonl"));
}

QList<QJsonObject> PracticeGateway::sentBatches() const
{
    QList<QJsonObject> batches;
    QFile record(recordFile());
    // A record file that cannot be opened, such as one not yet written, gives an empty list and
    // does not fail the test.
    if (!record.open(QIODevice::ReadOnly))
        return batches;
    while (!record.atEnd()) {
        const QByteArray line = record.readLine();
        QJsonParseError error;
        const QJsonDocument batch = QJsonDocument::fromJson(line, &error);
        // qFail marks the test as failed but returns, so a bad line still adds an empty object.
        if (!batch.isObject())
            QTest::qFail(qPrintable("a recorded batch that is not JSON: " + error.errorString()), __FILE__,
                         __LINE__);
        batches << batch.object();
    }
    return batches;
}

void PracticeGateway::write() const
{
    QFile file(configFile());
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    file.write("# written by the test\n");
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        file.write((it.key() + '=' + it.value() + '\n').toUtf8());
}
