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

// The lines of a listing written over those of the one before, so that a
// caller that builds many keeps their room.
class LineWriter {
 public:
  explicit LineWriter(std::vector<std::string>& lines) : lines_(lines) {}
  ~LineWriter() { lines_.resize(used_); }
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  std::string& Next() {
    if (used_ == lines_.size()) lines_.emplace_back();
    std::string& line = lines_[used_++];
    line.clear();
    return line;
  }
  void Add(std::string_view text) { Next().append(text); }

 private:
  std::vector<std::string>& lines_;
  std::size_t used_ = 0;
};

// Heading with the number, an empty line, the number's text, an empty line.
// A number 0 has no text, and its block shows an empty line in its place.
int AddBlock(LineWriter& lines, const std::string& heading, int number, const NumberTextTable& texts) {
  std::string& headingLine = lines.Next();
  headingLine.append(heading).append(std::to_string(number));
  lines.Next();
  lines.Add(number >= 1 && number <= NumberTextTable::kCount ? std::string_view(texts.Entry(number))
                                                             : std::string_view());
  lines.Next();
  return number;
}

}  // namespace

ResultListing BuildResultListing(const PersonalData& person, bool birthDateEntered, const NumberTextTable& texts) {
  ResultListing listing;
  listing.lines.reserve(21);  // the longest listing: four fields, the date, four blocks
  BuildResultListing(person, birthDateEntered, texts, listing);
  return listing;
}

void BuildResultListing(const PersonalData& person, bool birthDateEntered, const NumberTextTable& texts,
                        ResultListing& listing) {
  listing.nameNumber = listing.birthDateNumber = listing.innerSelfNumber = listing.personalityNumber = std::nullopt;
  LineWriter lines(listing.lines);
  const std::string name = NameText(person);

  for (const std::string* field : {&person.famelie, &person.firstName, &person.secondName, &person.psevdo}) {
    if (!field->empty()) lines.Add(*field);
  }
  if (birthDateEntered) lines.Add(FormatDate("yyyy-mm-dd", person.birthDate));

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
}

}  // namespace zirvelon
