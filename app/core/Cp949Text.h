#pragma once

#include <QByteArray>
#include <QString>

namespace app {

// Text of the old Windows program: Korean in code page 949, read strictly.
// Qt's own CP949 codec lacks syllables such as "똠"; iconv knows them all.
class Cp949Decoder
{
public:
    Cp949Decoder();
    ~Cp949Decoder();
    Cp949Decoder(const Cp949Decoder &) = delete;
    Cp949Decoder &operator=(const Cp949Decoder &) = delete;

    // False when a byte does not decode: nothing is guessed.
    bool decode(const QByteArray &bytes, QString *text);

private:
    void *m_iconv = nullptr;
    QByteArray m_buffer;
};

} // namespace app
