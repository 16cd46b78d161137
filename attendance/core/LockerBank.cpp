/*
 * Keeps one constant set of texts per sex, built on the first call and handed out by reference for
 * the rest of the program, so callers may hold on to it.
 */
#include "attendance/core/LockerBank.h"

namespace attendance {

const LockerBank &menLockers()
{
    static const LockerBank bank{"남", "남성 라카가 생성되지 않았습니다.\r\r남성 라카를 생성하세요",
                                 "남성 회원이 아닙니다.\r\r회원의 성별을 확인 하세요",
                                 "남성 라카의 모든 자료가 삭제됩니다.\r\r삭제 할까요?"};
    return bank;
}

const LockerBank &womenLockers()
{
    static const LockerBank bank{"여", "여성 라카가 생성되지 않았습니다.\r\r여성 라카를 생성하세요",
                                 "여성 회원이 아닙니다.\r\r회원의 성별을 확인 하세요",
                                 "여성 라카의 모든 자료가 삭제됩니다.\r\r삭제 할까요?"};
    return bank;
}

} // namespace attendance
