/*
 * Converts CP949 bytes to a QString through one iconv descriptor kept for the object's life. Plain
 * ASCII skips iconv and so decodes even when the descriptor could not be opened. Descriptor and
 * buffer are reused by each call, so two threads must not share a decoder.
 */
#include "app/core/Cp949Text.h"

#include <cerrno>
#include <iconv.h>

namespace app {

namespace {
const iconv_t NoConversion = reinterpret_cast<iconv_t>(-1);

bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}
} // namespace

Cp949Decoder::Cp949Decoder() : m_iconv(iconv_open("UTF-8", "CP949")) {}

Cp949Decoder::~Cp949Decoder()
{
    if (m_iconv != NoConversion)
        iconv_close(static_cast<iconv_t>(m_iconv));
}

bool Cp949Decoder::decode(const QByteArray &bytes, QString *text)
{
    if (isAscii(bytes)) {
        *text = QString::fromLatin1(bytes);
        return true;
    }
    if (m_iconv == NoConversion)
        return false;
    const auto cd = static_cast<iconv_t>(m_iconv);
    // Puts the descriptor back in its initial state, which an earlier failed call may have left.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // One code page byte or two become at most three bytes of UTF-8.
    m_buffer.resize(bytes.size() * 3 + 4);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = bytes.size();
    char *out = m_buffer.data();
    size_t outLeft = m_buffer.size();
    // iconv moves out forward, so its distance from the buffer's start is the length written. The
    // second call flushes what iconv still holds; on failure *text stays untouched.
    if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) ||
        iconv(cd, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1))
        return false;
    *text = QString::fromUtf8(m_buffer.constData(), out - m_buffer.constData());
    return true;
}

} // namespace app
