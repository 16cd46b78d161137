#pragma once

#include <map>
#include <string>

namespace messaging {

// The practice gateway's account and behaviour, read again at every login
// from a file of key=value lines (# starts a comment line).
struct PracticeConfig
{
    std::string user = "practice";
    std::string password = "practice";
    int state = 2;
    int payMethod = 23;
    int balance = 100000;
    std::string serviceNumber = "0212345678";
    std::string senderName = "연습용";
    std::string mobile = "01012345678";
    std::string record; // the file that receives every accepted batch
    int delayMs = 200;  // before each result is called back
    int price = 20;     // charged per recipient
    // refuse=2x4,7x1: batch 2 refused on its first 4 submissions, batch 7 on its first.
    std::map<int, int> refusals;
    // fail=1:6,3:7: the service result called back for batch 1 is 6, for batch 3 is 7.
    std::map<int, int> failures;
};

// KINETRUM_PRACTICE_GATEWAY, else practice-gateway.ini beside the library.
std::string practiceConfigPath();

// Defaults for what the file lacks or states in a form that does not read;
// a missing file gives all defaults. The record defaults to
// practice-gateway-sent.jsonl beside the file.
PracticeConfig readPracticeConfig(const std::string &path);

} // namespace messaging
