// The maker's texts, kept in one place: the report's footer and the About
// dialog both take them from here. UTF-8; the report converts them to
// Windows-1251 when it writes them.
#pragma once

namespace zirvelon::maker {

// The maker's web site: the full address that a link opens, and the caption
// that shows it without its scheme.
inline constexpr char kWebAddress[] = "https://zirvelon.example.org";
inline constexpr char kWebAddressCaption[] = "zirvelon.example.org";

// The copyright notice of the About dialog and of the program's version block.
inline constexpr char kCopyrightNotice[] = "© 2026 Проект Zirvelon";

// The maker's name and trademark in the program's version block; the build
// reads them, and the notice, from here into the Windows resource script.
inline constexpr char kCompanyName[] = "Проект Zirvelon";
inline constexpr char kTrademark[] = "Zirvelon";

// The About text's lines that name the maker: one sentence over three lines
// about the program's developers and the free series of programs it belongs
// to, and the line that says where the series can be downloaded (the web
// address follows it). Trailing blanks belong to the lines.
inline constexpr const char* kAboutDevelopersLines[] = {
    "Программу создали разработчики проекта Zirvelon. ",
    "Она входит в серию программ проекта Zirvelon ",
    "и распространяется бесплатно.",
};
inline constexpr char kAboutDownloadLine[] = "Все программы серии Zirvelon можно скачать на сайте проекта:";

// The report's footer: notice, year, link, rights.
inline constexpr char kReportNotice[] = "Отчёт подготовлен программой Zirvelon";
inline constexpr char kReportLinkText[] = "Проект Zirvelon";
inline constexpr char kReportRights[] = "Все права защищены";

}  // namespace zirvelon::maker
