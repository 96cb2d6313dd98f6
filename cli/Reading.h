// One reading for the command line: the listing that the window shows for
// the same inputs, and its forms on standard output.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTime>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Input.h"
#include "output/ResultListing.h"
#include "qt/RegionalSettings.h"

namespace zirvelon::cli {

// The data as the window's fields and picker would hold them: without a
// birth date the picker stands on today. A birth date that was given is
// listed, whatever day it is.
PersonalData PersonalDataOf(const PersonInput& person, Date today);

ResultListing ListingFor(const PersonInput& person, Date today, const NumberTextTable& texts);
// The same into listing, keeping the room of its lines.
void ListingFor(const PersonInput& person, Date today, const NumberTextTable& texts, ResultListing& listing);

// The listing lines in UTF-8, each followed by a line feed.
QByteArray ListingText(const ResultListing& listing);

// The long interpretation texts of a run in their written forms, made once
// before the list is read and shared by every worker, so that a row refers
// to them instead of holding a copy.
class WrittenTexts {
 public:
  // Texts shorter than this are copied into each row: a reference would cost
  // more than the copy.
  static constexpr std::size_t kShortest = 256;

  explicit WrittenTexts(const NumberTextTable& texts);

  // The line as a JSON string, or inside a quoted CSV field; null where the
  // line is none of the long texts.
  const std::string* Json(std::string_view line) const;
  const std::string* Csv(std::string_view line) const;

 private:
  struct Text {
    std::string line;  // Windows-1251
    std::string json, csv;
  };
  const Text* Find(std::string_view line) const;

  std::vector<Text> texts_;
};

// A row's output where the long texts stand by reference: the bytes made for
// the row, and after which of them each text comes.
struct SharedPieces {
  const WrittenTexts& texts;
  struct Piece {
    std::size_t at;  // the size of the row's own bytes before it
    std::string_view text;
  };
  std::vector<Piece>& pieces;
};

// A writer's cache of the listing's lines that come again and again
// (headings and texts) in its written form, each in the slot of a quick hash
// of the line, where the last line with that hash stays.
struct KnownLine {
  std::string line;  // Windows-1251
  std::string written;
};
using KnownLines = std::array<KnownLine, 512>;

// A reading as one JSON object on one line, followed by a line feed: the
// inputs, today, the four numbers (null for a block that the listing has
// not), the listing lines and, for a row of a list, its row number. The
// keys come in alphabetical order; text is UTF-8, with quotes, backslashes
// and control characters escaped.
class JsonWriter {
 public:
  // With shared, the long texts go to its pieces instead of into out.
  void Append(std::string& out, const PersonInput& person, Date today, const ResultListing& listing,
              std::optional<int> row = std::nullopt, const SharedPieces* shared = nullptr);

 private:
  KnownLines known_;  // as JSON strings
};

// Readings as a table in CSV (RFC 4180) that spreadsheets open: a header
// row, then a row per reading with its row number, the inputs, the four
// numbers (empty for a block that the listing has not) and the listing in
// one cell, its lines separated by line feeds. UTF-8; records end in CR LF;
// a field is quoted where it holds a comma, a quote or a line break. A text
// that a spreadsheet would take for a formula (beginning with =, +, -, @,
// a tab or a CR) is written after an apostrophe, so that it stays text.
class TableWriter {
 public:
  // The byte-order mark that tells spreadsheets the text is UTF-8, and the
  // header row.
  static void AppendHeader(std::string& out);
  void Append(std::string& out, const PersonInput& person, const ResultListing& listing, int row,
              const SharedPieces* shared = nullptr);

 private:
  KnownLines known_;  // as the text inside a quoted field
};

// The bytes of the HTML report that the window writes when this reading is
// saved at the time now on today: one report line for each listing line.
std::string ReportFor(const PersonInput& person, Date today, QTime now, const ResultListing& listing,
                      const qt::RegionalSettings& regional);

// The report's file name for a row of a list: the row number, with leading
// zeros to the width of the last row's number, a hyphen and the surname
// ("007-Петров.html"); just the number when the surname is empty. Characters
// that a file name cannot hold on common systems become "_".
QString ReportFileName(int row, int lastRow, std::string_view surname);

}  // namespace zirvelon::cli
