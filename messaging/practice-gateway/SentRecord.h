#pragma once

#include <string>

namespace messaging {

// One accepted batch as the practice gateway records it; texts in UTF-8.
struct SentBatch
{
    int batch = 0;
    std::string kind; // "SMS" or "TTS"
    std::string reservation;
    std::string reply;
    std::string subject;
    int answers = 0;
    int count = 0;
    std::string recipients;
    std::string sms;
    std::string voice;
};

// Appends the batch to the record file as one line of JSON; false when the
// line could not be written whole.
bool appendSentBatch(const std::string &path, const SentBatch &batch);

} // namespace messaging
