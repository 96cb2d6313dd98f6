// Writes the report of the worked example (Иван Петрович Сидоров Ваня, born
// 15 March 1985, saved on Friday 7 June 2024 at 14:05:09) with the delivered
// interpretation texts, for checks in a real browser.
//
// Usage: write_worked_example SHIFR_DAT REPORT [--empty]
// --empty writes instead the report of a reading with every field empty and
// an empty listing: the least Cyrillic text that any report holds.
#include <cstdio>
#include <exception>
#include <string_view>

#include "engine/Cp1251.h"
#include "files/SafeFile.h"
#include "output/Report.h"
#include "output/ResultListing.h"
#include "texts/NumberTexts.h"

int main(int argc, char** argv) {
  using namespace zirvelon;
  using namespace std::chrono;
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SHIFR_DAT REPORT [--empty]\n", argv[0]);
    return 2;
  }
  try {
    const bool empty = argc > 3 && std::string_view(argv[3]) == "--empty";
    NumberTextTable texts;
    LoadNumberTextsFile(argv[1], texts);
    const Date today = 2024y / June / 7;
    const PersonalData person = empty ? PersonalData{"", "", "", "", today}
                                      : PersonalData{Utf8ToCp1251("Иван"), Utf8ToCp1251("Петрович"),
                                                     Utf8ToCp1251("Сидоров"), Utf8ToCp1251("Ваня"), 1985y / March / 15};
    const auto shortDate = [](Date date) { return FormatDate("dd.mm.yyyy", date); };
    DateNames names;
    names.longDayNames[4] = Utf8ToCp1251("пятница");
    names.longMonthNames[5] = Utf8ToCp1251("Июнь");
    const ReportContent content{
        person.firstName, person.secondName,           person.famelie,
        person.psevdo,    shortDate(person.birthDate), AnalysisDateText(today, names),
        "14:05:09",       ReportYearText(today),       BuildResultListing(person, !empty, texts).lines};
    WriteFileSafely(argv[2], BuildReport(content));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
