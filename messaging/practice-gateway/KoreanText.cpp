/*
 * Converts text between CP949 and UTF-8 through iconv, and fills fixed-size buffers with the CP949
 * form. Both directions share one loop that puts a replacement where input does not convert and
 * carries on behind it.
 */
#include "KoreanText.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace messaging {

namespace {

const std::string Utf8Replacement = "\xEF\xBF\xBD";

std::size_t utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

bool isCp949Lead(unsigned char byte)
{
    return byte >= 0x81 && byte != 0xFF;
}

std::string convert(const char *to, const char *from, const std::string &input,
                    const std::string &replacement, bool fromUtf8)
{
    iconv_t converter = iconv_open(to, from);
    // Without a converter for the pair the result is empty, not the unconverted input.
    if (converter == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string output;
    char chunk[256];
    char *in = const_cast<char *>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char *out = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        output.append(chunk, sizeof chunk - outLeft);
        // E2BIG only means the chunk is full; its contents are already appended and the next pass
        // continues from there.
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: replace the character that does not convert and go on.
        output += replacement;
        // A four-byte emoji thus becomes a single "?". From CP949 only one byte is skipped, so an
        // ASCII character after a stray lead byte survives.
        const std::size_t skip = fromUtf8 ? utf8SequenceLength(static_cast<unsigned char>(*in)) : 1;
        const std::size_t skipped = skip < inLeft ? skip : inLeft;
        in += skipped;
        inLeft -= skipped;
    }
    iconv_close(converter);
    return output;
}

} // namespace

std::string koreanToUtf8(const char *cp949)
{
    return cp949 ? convert("UTF-8", "CP949", cp949, Utf8Replacement, false) : std::string();
}

std::string utf8ToKorean(const std::string &utf8)
{
    return convert("CP949", "UTF-8", utf8, "?", true);
}

void fillKoreanBuffer(char *buffer, std::size_t size, const std::string &utf8)
{
    if (!buffer || size == 0)
        return;
    const std::string korean = utf8ToKorean(utf8);
    std::size_t length = 0;
    while (length < korean.size()) {
        const std::size_t width = isCp949Lead(static_cast<unsigned char>(korean[length])) ? 2 : 1;
        // One byte is kept for the zero. With size 4 and two Korean characters, the first takes 2
        // bytes and the second would need 4 of the 3 available, so the copy ends at 2.
        if (length + width > size - 1)
            break;
        length += width;
    }
    std::memcpy(buffer, korean.data(), length);
    buffer[length] = '\0';
}

} // namespace messaging
