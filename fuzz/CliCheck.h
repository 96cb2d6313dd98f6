// What every reading of zirvelon-cli must give, whatever its inputs: the
// listing's lines, the JSON object on one line and the report with its CR LF
// lines, worked out as the program does.
#pragma once

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>

#include "FuzzCheck.h"
#include "cli/Reading.h"
#include "resources/Product.h"

namespace zirvelon::fuzz {

// The program's application object, made once for the whole run.
inline void StartApplication() {
  static int argc = 1;
  static char name[] = "zirvelon-cli";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("zirvelon-cli");
  QCoreApplication::setApplicationVersion(product::kVersion);
}

inline void CheckReading(const cli::PersonInput& person, Date today) {
  static const NumberTextTable texts = [] {
    NumberTextTable table;
    ReadNumberTexts("one\n@\ntwo\n@\nthree\n@\nfour\n@\nfive\n@\nsix\n@\nseven\n@\neight\n@\nnine", table);
    return table;
  }();
  static const qt::RegionalSettings regional(QLocale(QLocale::Russian, QLocale::Russia));
  const ResultListing listing = cli::ListingFor(person, today, texts);
  FUZZ_CHECK(listing.lines.size() <= 21);
  const QByteArray text = cli::ListingText(listing);
  FUZZ_CHECK(text.count('\n') == static_cast<qsizetype>(listing.lines.size()));
  std::string json;
  cli::JsonWriter().Append(json, person, today, listing, 7);
  FUZZ_CHECK(json.ends_with('\n') && std::count(json.begin(), json.end(), '\n') == 1);
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
  FUZZ_CHECK(document.isObject() && error.error == QJsonParseError::NoError);
  FUZZ_CHECK(document.object()["row"] == 7);
  const std::string report = cli::ReportFor(person, today, QTime(14, 5, 9), listing, regional);
  FUZZ_CHECK(report.size() >= 2 && report.substr(report.size() - 2) == "\r\n");
  for (std::size_t pos = report.find('\n'); pos != std::string::npos; pos = report.find('\n', pos + 1)) {
    FUZZ_CHECK(pos > 0 && report[pos - 1] == '\r');
  }
}

}  // namespace zirvelon::fuzz
