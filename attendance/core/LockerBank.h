#pragma once

#include <QString>

namespace attendance {

// What tells the men's lockers from the women's: who may take one and what
// the operator is told. The table object of the bank comes with it.
struct LockerBank
{
    QString sex;
    QString notCreated;
    QString wrongSex;
    QString initializeQuestion;
};

const LockerBank &menLockers();
const LockerBank &womenLockers();

} // namespace attendance
