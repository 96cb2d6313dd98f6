#include "output/ResultListing.h"

#include "engine/Cp1251.h"
#include "engine/LetterSums.h"
#include "engine/Numerology.h"

namespace zirvelon {

const std::string kNameHeading = Utf8ToCp1251("Число вашего имени ");
const std::string kBirthDateHeading = Utf8ToCp1251("Число вашего дня рождения ");
const std::string kInnerSelfHeading = Utf8ToCp1251("Число вашего внутреннего я ");
const std::string kPersonalityHeading = Utf8ToCp1251("Число вашей личности ");

std::string NameText(const PersonalData& person) {
  return person.famelie + person.firstName + person.secondName + person.psevdo;
}

bool BirthDateEntered(Date birthDate, Date today) { return birthDate != today; }

namespace {

// Heading with the number, an empty line, the number's text, an empty line.
// A number 0 has no text, and its block shows an empty line in its place.
int AddBlock(std::vector<std::string>& lines, const std::string& heading, int number, const NumberTextTable& texts) {
  lines.push_back(heading + std::to_string(number));
  lines.emplace_back();
  lines.push_back(number >= 1 && number <= NumberTextTable::kCount ? texts.Entry(number) : std::string());
  lines.emplace_back();
  return number;
}

}  // namespace

ResultListing BuildResultListing(const PersonalData& person, bool birthDateEntered, const NumberTextTable& texts) {
  ResultListing listing;
  std::vector<std::string>& lines = listing.lines;
  lines.reserve(21);  // the longest listing: four fields, the date, four blocks
  const std::string name = NameText(person);

  for (const std::string* field : {&person.famelie, &person.firstName, &person.secondName, &person.psevdo}) {
    if (!field->empty()) lines.push_back(*field);
  }
  if (birthDateEntered) lines.push_back(FormatDate("yyyy-mm-dd", person.birthDate));

  // The three name numbers come from one pass over the name text.
  const LetterSums sums = SumLetters(name);
  if (!name.empty()) listing.nameNumber = AddBlock(lines, kNameHeading, NameNumber(sums), texts);
  if (birthDateEntered) {
    listing.birthDateNumber = AddBlock(lines, kBirthDateHeading, BirthDateNumber(person.birthDate), texts);
  }
  if (!name.empty()) {
    listing.innerSelfNumber = AddBlock(lines, kInnerSelfHeading, InnerSelfNumber(sums), texts);
    listing.personalityNumber = AddBlock(lines, kPersonalityHeading, PersonalityNumber(sums), texts);
  }
  return listing;
}

}  // namespace zirvelon
