/*
 * Locates and reads the settings of the practice gateway. Reading starts from a complete set of
 * defaults and overwrites them line by line, so a missing file or an unreadable number leaves the
 * default standing. Two values are settled only after the last line: the delay is kept from being
 * negative, and an empty record path is derived from the settings file's folder.
 */
#include "PracticeConfig.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>

namespace messaging {

namespace {

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string trimmed(const std::string &text)
{
    // The carriage return is included so that files with Windows line ends read the same.
    const char *blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The whole text must be a number: "12a" is refused. On failure the target keeps its value, which
// is what preserves the defaults in apply().
bool readNumber(const std::string &text, int *number)
{
    const std::string digits = trimmed(text);
    if (digits.empty())
        return false;
    char *end = nullptr;
    // strtol() sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a valid number.
    errno = 0;
    const long value = std::strtol(digits.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return false;
    *number = static_cast<int>(value);
    return true;
}

// "2x4,7x1" or "1:6,3:7": pairs of batch number and value; a pair that does
// not read is left out.
std::map<int, int> readPairs(const std::string &text, char separator)
{
    std::map<int, int> pairs;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string item = text.substr(start, comma - start);
        const std::size_t middle = item.find(separator);
        int batch = 0;
        int value = 0;
        // "2x4,7,3x1" yields 2:4 and 3:1, as the middle item has no separator. If a batch is named
        // twice, the later pair wins.
        if (middle != std::string::npos && readNumber(item.substr(0, middle), &batch) &&
            readNumber(item.substr(middle + 1), &value))
            pairs[batch] = value;
        start = comma + 1;
    }
    return pairs;
}

// Keys must match exactly, and unknown ones are ignored. A repeated "refuse" or "fail" line
// replaces the earlier list instead of adding to it.
void apply(PracticeConfig &config, const std::string &key, const std::string &value)
{
    if (key == "user")
        config.user = value;
    else if (key == "password")
        config.password = value;
    else if (key == "state")
        readNumber(value, &config.state);
    else if (key == "payMethod")
        readNumber(value, &config.payMethod);
    else if (key == "balance")
        readNumber(value, &config.balance);
    else if (key == "serviceNumber")
        config.serviceNumber = value;
    else if (key == "senderName")
        config.senderName = value;
    else if (key == "mobile")
        config.mobile = value;
    else if (key == "record")
        config.record = value;
    else if (key == "delayMs")
        readNumber(value, &config.delayMs);
    else if (key == "price")
        readNumber(value, &config.price);
    else if (key == "refuse")
        config.refusals = readPairs(value, 'x');
    else if (key == "fail")
        config.failures = readPairs(value, ':');
}

} // namespace

std::string practiceConfigPath()
{
    // A variable that is set but empty counts as not set.
    if (const char *path = std::getenv("KINETRUM_PRACTICE_GATEWAY"); path && *path)
        return path;
    Dl_info library{};
    // Looking up this function's own address finds the file it was loaded from, whatever the
    // working directory is.
    if (dladdr(reinterpret_cast<void *>(&practiceConfigPath), &library) && library.dli_fname)
        return folderOf(library.dli_fname) + "/practice-gateway.ini";
    return "practice-gateway.ini";
}

PracticeConfig readPracticeConfig(const std::string &path)
{
    PracticeConfig config;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const std::string entry = trimmed(line);
        // The first equals sign divides the line, so a value may contain more of them. A # further
        // along the line belongs to the value.
        const std::size_t equals = entry.find('=');
        if (entry.empty() || entry[0] == '#' || equals == std::string::npos)
            continue;
        apply(config, trimmed(entry.substr(0, equals)), trimmed(entry.substr(equals + 1)));
    }
    if (config.delayMs < 0)
        config.delayMs = 0;
    if (config.record.empty())
        config.record = folderOf(path) + "/practice-gateway-sent.jsonl";
    return config;
}

} // namespace messaging
