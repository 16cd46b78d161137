#pragma once

#include "bench/generator/Random.h"

#include <QDate>
#include <QString>

// One made-up club member's personal details, Korean in form: name, a
// resident number with a valid check digit, phones, an address, a job.
struct Person
{
    QString name;
    QString sex; // "남" or "여"
    QString juno;
    QDate birthDay;
    bool lunarBirthDay = false;
    QString handPhone;
    QString homePhone;
    QString homePost;
    QString homeAddress1;
    QString homeAddress2;
    QString job;
    QString company;
    QString hobby;
    QString email;
};

Person makePerson(Random &random);
// "010-1234-5678"
QString makeHandPhone(Random &random);
