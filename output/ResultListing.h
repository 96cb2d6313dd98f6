// The result listing: the personal data as entered, then a block for each
// number that can be worked out, with its heading, the number and the
// number's interpretation text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/DateText.h"
#include "texts/NumberTexts.h"

namespace zirvelon {

// The fields of the main window in Windows-1251, and the birth date.
struct PersonalData {
  std::string firstName;   // FirstName
  std::string secondName;  // SecondName, the patronymic
  std::string famelie;     // Famelie, the surname
  std::string psevdo;      // Psevdo, the nickname
  Date birthDate{};
};

struct ResultListing {
  std::vector<std::string> lines;  // 0 to 21 lines, empty lines included
  // The numbers of the blocks that are present.
  std::optional<int> nameNumber;
  std::optional<int> birthDateNumber;
  std::optional<int> innerSelfNumber;
  std::optional<int> personalityNumber;
};

// Surname, first name, patronymic and nickname joined with nothing between.
std::string NameText(const PersonalData& person);

// In the window the birth date counts as entered when the picker shows a day
// other than today.
bool BirthDateEntered(Date birthDate, Date today);

// The block headings; each ends in a blank, all begin with "Число ваш".
extern const std::string kNameHeading;
extern const std::string kBirthDateHeading;
extern const std::string kInnerSelfHeading;
extern const std::string kPersonalityHeading;

// The listing for the person; the birth date and its number are listed when
// the caller says it was entered.
ResultListing BuildResultListing(const PersonalData& person, bool birthDateEntered, const NumberTextTable& texts);
// The same into listing, whose lines keep their room for the next.
void BuildResultListing(const PersonalData& person, bool birthDateEntered, const NumberTextTable& texts,
                        ResultListing& listing);

}  // namespace zirvelon
