#pragma once

#include <QString>

#include <optional>

namespace messaging {

// How far the time server's clock is ahead of Clock::now(), in milliseconds,
// asked over SNTP ("host" on UDP port 123, or "host:port"). Nothing when the
// server is empty, unknown or silent for timeoutMs. The computer's clock is
// never set: callers add the offset to Clock::now().
std::optional<qint64> timeServerOffset(const QString &server, int timeoutMs = 500);

} // namespace messaging
