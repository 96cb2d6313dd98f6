// The maker's texts, kept in one place: the report's footer and the About
// dialog both take them from here. UTF-8; the report converts them to
// Windows-1251 when it writes them.
#pragma once

namespace zirvelon::maker {

// The maker's web site: the full address that a link opens, and the caption
// that shows it without its scheme.
inline constexpr char kWebAddress[] = "https://zirvelon.example.org";
inline constexpr char kWebAddressCaption[] = "zirvelon.example.org";

// The copyright notice of the About dialog.
inline constexpr char kCopyrightNotice[] = "© 2026 Проект Zirvelon";

// The report's footer: notice, year, link, rights.
inline constexpr char kReportNotice[] = "Отчёт подготовлен программой Zirvelon";
inline constexpr char kReportLinkText[] = "Проект Zirvelon";
inline constexpr char kReportRights[] = "Все права защищены";

}  // namespace zirvelon::maker
