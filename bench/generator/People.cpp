/*
 * Makes up a person from weighted surnames, syllable pairs and small lists, with all chance coming
 * from the caller's Random. The details agree with one another: the sex selects the syllables and
 * a digit of the resident number, the birth date opens that number, and the home phone takes the
 * area code of the drawn address. Details a person may lack are left as empty texts. How many
 * draws a person uses depends on earlier outcomes, so a change to any draw shifts everything the
 * same generator yields afterwards.
 */
#include "bench/generator/People.h"

#include <QStringList>

namespace {
// Surnames weighted roughly by how common they are.
struct Surname
{
    const char *name;
    int weight;
};
// The weights are relative and need no particular total, since surname() adds them up itself.
const Surname Surnames[] = {{"김", 215}, {"이", 147}, {"박", 84}, {"최", 47}, {"정", 43}, {"강", 24},
                            {"조", 21},  {"윤", 20},  {"장", 20}, {"임", 17}, {"한", 15}, {"오", 15},
                            {"서", 15},  {"신", 14},  {"권", 14}, {"황", 14}, {"안", 13}, {"송", 13},
                            {"류", 12},  {"전", 11},  {"홍", 11}, {"고", 9},  {"문", 9},  {"양", 9},
                            {"손", 9},   {"배", 8},   {"백", 8},  {"허", 6},  {"유", 6},  {"남", 5},
                            {"심", 5},   {"노", 4},   {"하", 4},  {"곽", 4},  {"성", 4},  {"차", 4},
                            {"주", 4},   {"우", 4},   {"구", 4},  {"민", 3},  {"진", 3},  {"나", 3}};

// Each syllable list needs at least two different entries, or givenName() would never finish.
const QStringList MaleSyllables =
    QString("민 준 서 현 우 진 호 석 성 영 재 동 혁 수 지 훈 태 승 상 철 용 기 원 경 도 윤 정 건 한 규")
        .split(' ');
const QStringList FemaleSyllables =
    QString("지 서 민 수 은 영 현 하 유 윤 혜 미 정 주 연 아 진 희 경 숙 선 예 나 소 다 채 원 린 빈 보")
        .split(' ');

struct Place
{
    QString post;
    QString address;
    QString areaCode;
};
// Post code, address and area code are drawn as one entry, so they fit together.
const QList<Place> Places = {
    {"135-080", "서울특별시 강남구 역삼동", "02"},     {"138-220", "서울특별시 송파구 잠실동", "02"},
    {"121-210", "서울특별시 마포구 서교동", "02"},     {"139-200", "서울특별시 노원구 상계동", "02"},
    {"151-010", "서울특별시 관악구 신림동", "02"},     {"150-010", "서울특별시 영등포구 여의도동", "02"},
    {"463-010", "경기도 성남시 분당구 정자동", "031"}, {"410-380", "경기도 고양시 일산동구 장항동", "031"},
    {"443-370", "경기도 수원시 영통구 매탄동", "031"}, {"405-220", "인천광역시 남동구 구월동", "032"},
    {"612-020", "부산광역시 해운대구 우동", "051"},    {"706-010", "대구광역시 수성구 범어동", "053"},
    {"302-120", "대전광역시 서구 둔산동", "042"},      {"502-240", "광주광역시 서구 치평동", "062"},
};
const QStringList Apartments = {"래미안",   "자이",      "힐스테이트", "푸르지오",
                                "아이파크", "e편한세상", "현대",       "삼성"};
// Repeated entries raise the odds: 회사원 fills three of ten places. makePerson() compares against
// that exact text to decide who gets a company.
const QStringList Jobs = {"회사원", "회사원", "회사원", "자영업", "학생",
                          "주부",   "공무원", "교사",   "의사",   "프리랜서"};
const QStringList Companies = {"한빛전자", "대한물산", "서울은행", "미래건설",
                               "누리통신", "동방제약", "새한유통", "가온소프트"};
const QStringList Hobbies = {"등산", "독서", "골프",     "수영",   "여행",
                             "낚시", "요리", "음악감상", "자전거", "테니스"};
const QStringList MailDomains = {"naver.com", "daum.net", "gmail.com", "hanmail.net", "nate.com"};

QString surname(Random &random)
{
    // Summed once, on the first call, and kept for the rest of the run.
    static const int total = [] {
        int sum = 0;
        for (const Surname &s : Surnames)
            sum += s.weight;
        return sum;
    }();
    // Walks the table, taking off each weight until the rest falls inside one. A draw of 300 is
    // past 김 (215), leaving 85, which is below 147 and gives 이.
    int at = random.below(total);
    for (const Surname &s : Surnames) {
        if (at < s.weight)
            return QString::fromUtf8(s.name);
        at -= s.weight;
    }
    // Not reached, because the draw is below the total; it only gives the function a value on
    // every path.
    return QStringLiteral("김");
}

QString givenName(Random &random, bool male)
{
    const QStringList &syllables = male ? MaleSyllables : FemaleSyllables;
    const QString first = random.pick(syllables);
    QString second;
    // Draws again until the two syllables differ, so no name repeats one.
    do
        second = random.pick(syllables);
    while (second == first);
    return first + second;
}

// Built as text so that leading zeros survive.
QString digits(Random &random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar('0' + random.below(10));
    return text;
}

// Birth date, a dash, the sex-and-century digit, five digits and the check digit.
QString residentNumber(Random &random, const QDate &birth, bool male)
{
    // Gives 1 for men and 2 for women born before 2000, 3 and 4 for those born from 2000 on.
    const int centuryDigit = (birth.year() < 2000 ? 1 : 3) + (male ? 0 : 1);
    const QString front = birth.toString("yyMMdd");
    const QString back = QString::number(centuryDigit) + digits(random, 5);
    static const int weights[] = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};
    const QString all = front + back;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += all[i].digitValue() * weights[i];
    // The weighted sum covers the six date digits, the century digit and five random ones. A sum
    // of 124 leaves 3 modulo 11, so the check digit is 8. Remainders 0 and 1 give 11 and 10, which
    // the last modulo turns into 1 and 0.
    return front + '-' + back + QString::number((11 - sum % 11) % 10);
}

QString mailName(Random &random)
{
    static const QString letters = "abcdefghijklmnopqrstuvwxyz";
    QString name;
    // The length is drawn once, when the loop starts: four to eight letters, followed by up to
    // four digits.
    for (int i = random.between(4, 8); i > 0; --i)
        name += letters[random.below(int(letters.size()))];
    return name + digits(random, random.between(0, 4));
}
} // namespace

QString makeHandPhone(Random &random)
{
    return "010-" + digits(random, 4) + '-' + digits(random, 4);
}

Person makePerson(Random &random)
{
    Person p;
    const bool male = random.percent(55);
    p.sex = male ? "남" : "여";
    p.name = surname(random) + givenName(random, male);
    // The offset stays below the number of days between the two dates, so the latest birthday is
    // 2009-12-30.
    p.birthDay = QDate(1950, 1, 1).addDays(random.below(QDate(1950, 1, 1).daysTo(QDate(2009, 12, 31))));
    p.lunarBirthDay = random.percent(8);
    p.juno = residentNumber(random, p.birthDay, male);
    p.handPhone = makeHandPhone(random);
    const Place &place = random.pick(Places);
    p.homePost = place.post;
    p.homeAddress1 = place.address;
    // Flats get a building and a unit made of floor and door: floor 12, door 3 is unit 1203. The
    // others get a plain lot number such as 45-7.
    p.homeAddress2 = random.percent(60)
                         ? QString("%1 %2동 %3호")
                               .arg(random.pick(Apartments))
                               .arg(random.between(101, 120))
                               .arg(random.between(1, 25) * 100 + random.between(1, 8))
                         : QString("%1-%2").arg(random.between(1, 999)).arg(random.between(1, 60));
    // Seoul numbers (02) have a four-digit middle part, the other areas three digits.
    if (random.percent(35))
        p.homePhone =
            place.areaCode + '-' + digits(random, place.areaCode == "02" ? 4 : 3) + '-' + digits(random, 4);
    if (random.percent(60)) {
        p.job = random.pick(Jobs);
        if (p.job == "회사원")
            p.company = random.pick(Companies);
    }
    if (random.percent(30))
        p.hobby = random.pick(Hobbies);
    if (random.percent(40))
        p.email = mailName(random) + '@' + random.pick(MailDomains);
    return p;
}
