/*
 * Turns a batch into one JSON object on a line of its own and appends that line to a file. Each
 * text field goes through quoted, so a line break inside a text can't split the record. The file
 * is opened and closed within one call, and no state is kept between calls.
 */
#include "SentRecord.h"

#include <cstdio>

namespace messaging {

namespace {

std::string quoted(const std::string &text)
{
    std::string json = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': json += "\\\""; break;
        case '\\': json += "\\\\"; break;
        case '\n': json += "\\n"; break;
        case '\r': json += "\\r"; break;
        case '\t': json += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                json += escaped;
            } else {
                json += c;
            }
        }
    }
    return json + "\"";
}

std::string jsonLine(const SentBatch &batch)
{
    return "{\"batch\":" + std::to_string(batch.batch) + ",\"kind\":" + quoted(batch.kind) +
           ",\"reservation\":" + quoted(batch.reservation) + ",\"reply\":" + quoted(batch.reply) +
           ",\"subject\":" + quoted(batch.subject) + ",\"answers\":" + std::to_string(batch.answers) +
           ",\"count\":" + std::to_string(batch.count) + ",\"recipients\":" + quoted(batch.recipients) +
           ",\"sms\":" + quoted(batch.sms) + ",\"voice\":" + quoted(batch.voice) + "}\n";
}

} // namespace

bool appendSentBatch(const std::string &path, const SentBatch &batch)
{
    std::FILE *file = std::fopen(path.c_str(), "ab");
    if (!file)
        return false;
    const std::string line = jsonLine(batch);
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // fclose stands first so that the file is closed even after a short write. It also flushes the
    // buffer, so a full disk may show only here.
    return std::fclose(file) == 0 && written;
}

} // namespace messaging
