/*
 * Holds the JSON writer to the bytes that Qt's own writer produces, and the report file names to
 * fixed expected ones. For the JSON, QtJson builds the expected object from the same person, date,
 * listing and row that the writer gets, so a key changed in the writer must change there too. The
 * file name tests stand apart: they pass a row number, a row count and a surname.
 */
#include "cli/Reading.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "qt/Win1251.h"

#include "tests/TestText.h"

namespace zirvelon::cli {
namespace {

using namespace std::chrono;
using testing::W;

// An absent number becomes JSON null, so its key stays in the object.
QJsonValue Number(const std::optional<int>& number) { return number ? QJsonValue(*number) : QJsonValue(); }

// The same reading as Qt's JSON writer gives it, keys in alphabetical order.
QByteArray QtJson(const PersonInput& person, Date today, const ResultListing& listing, std::optional<int> row) {
  const auto date = [](Date d) { return QString::fromStdString(FormatDate("yyyy-mm-dd", d)); };
  QJsonArray lines;
  for (const std::string& line : listing.lines) lines.append(qt::FromCp1251(line));
  QJsonObject object{
      {"surname", qt::FromCp1251(person.surname)},
      {"first", qt::FromCp1251(person.first)},
      {"patronymic", qt::FromCp1251(person.patronymic)},
      {"nickname", qt::FromCp1251(person.nickname)},
      {"birth", person.birth ? QJsonValue(date(*person.birth)) : QJsonValue()},
      {"today", date(today)},
      {"numbers", QJsonObject{{"name", Number(listing.nameNumber)},
                              {"birthDate", Number(listing.birthDateNumber)},
                              {"innerSelf", Number(listing.innerSelfNumber)},
                              {"personality", Number(listing.personalityNumber)}}},
      {"listing", lines},
  };
  // Without a row the key is left out, whereas a missing birth date keeps its key with null.
  if (row) object.insert("row", *row);
  return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// Byte for byte what Qt's writer makes of the same object, for texts with
// every kind of character, read again and again.
TEST(JsonWriter, WritesWhatQtWrites) {
  NumberTextTable texts;
  ReadNumberTexts("\"quoted\" \\ back\x01\x1F\t\x7F\n@\nЁжик \xE2\x80\x94 ещё\n@\n" + std::string(3000, 'x') +
                      "\n@\nfour\n@\nfive\n@\nsix\n@\nseven\n@\neight\n@\nnine",
                  texts);
  const PersonInput people[] = {
      {W("Петров"), W("Иван"), W("Сергеевич"), "", 1980y / March / 15},
      {"", "", "", "", std::nullopt},
      {"a\"b\\c\x01\x1B\x7F\x98", W("Ёлка"), " ", W("№1 «Ђ»"), 1y / January / 1},
      {std::string(40, 'z'), "x", "y", "z", 9999y / December / 31},
  };
  JsonWriter writer;
  // One writer serves both rounds, so nothing it keeps from one Append may show in a later one.
  for (int round = 0; round < 2; ++round) {
    for (const PersonInput& person : people) {
      const ResultListing listing = ListingFor(person, 2026y / December / 22, texts);
      for (const std::optional<int> row : {std::optional<int>(), std::optional<int>(12345)}) {
        std::string json;
        writer.Append(json, person, 2026y / December / 22, listing, row);
        EXPECT_EQ(json, QtJson(person, 2026y / December / 22, listing, row).toStdString());
      }
    }
  }
}

// The number is padded with zeros to the width of the count: 7 of 120 gives 007, 3 of 9 stays 3.
// An empty surname drops the hyphen as well.
TEST(ReportFileName, RowNumberAndSurname) {
  EXPECT_EQ(ReportFileName(7, 120, W("Петров")), "007-Петров.html");
  EXPECT_EQ(ReportFileName(120, 120, W("Петров")), "120-Петров.html");
  EXPECT_EQ(ReportFileName(3, 9, ""), "3.html");
  EXPECT_EQ(ReportFileName(2, 4, W("Иванова, урождённая Смирнова")), "2-Иванова, урождённая Смирнова.html");
}

TEST(ReportFileName, OnlyCharactersThatEverySystemTakes) {
  // One underscore replaces one refused character, the tab and 0x7F included.
  EXPECT_EQ(ReportFileName(2, 2, "a/b\\c:d*e?f\"g<h>i|j\tk\x7F"), "2-a_b_c_d_e_f_g_h_i_j_k_.html");
  EXPECT_EQ(ReportFileName(2, 2, "../x"), "2-.._x.html");
  // The limit of 64 characters applies to the surname alone, not to the number or the ending.
  EXPECT_EQ(ReportFileName(2, 2, std::string(100, 'x')), "2-" + QString(64, u'x') + ".html");
}

}  // namespace
}  // namespace zirvelon::cli
