#pragma once

#include <cstddef>
#include <string>

namespace messaging {

// The gateway's texts arrive and leave in the Korean code page (CP949); the
// practice gateway keeps them in UTF-8. A byte sequence that does not convert
// becomes U+FFFD one way and "?" the other, so a record is never cut short.
std::string koreanToUtf8(const char *cp949);
std::string utf8ToKorean(const std::string &utf8);

// Fills a caller's buffer of size bytes with the text in CP949, zero-terminated,
// never ending in half a character.
void fillKoreanBuffer(char *buffer, std::size_t size, const std::string &utf8);

} // namespace messaging
