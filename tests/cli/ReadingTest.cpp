#include "cli/Reading.h"

#include <gtest/gtest.h>

#include "tests/TestText.h"

namespace zirvelon::cli {
namespace {

using testing::W;

TEST(ReportFileName, RowNumberAndSurname) {
  EXPECT_EQ(ReportFileName(7, 120, W("Петров")), "007-Петров.html");
  EXPECT_EQ(ReportFileName(120, 120, W("Петров")), "120-Петров.html");
  EXPECT_EQ(ReportFileName(3, 9, ""), "3.html");
  EXPECT_EQ(ReportFileName(2, 4, W("Иванова, урождённая Смирнова")), "2-Иванова, урождённая Смирнова.html");
}

TEST(ReportFileName, OnlyCharactersThatEverySystemTakes) {
  EXPECT_EQ(ReportFileName(2, 2, "a/b\\c:d*e?f\"g<h>i|j\tk\x7F"), "2-a_b_c_d_e_f_g_h_i_j_k_.html");
  EXPECT_EQ(ReportFileName(2, 2, "../x"), "2-.._x.html");
  EXPECT_EQ(ReportFileName(2, 2, std::string(100, 'x')), "2-" + QString(64, u'x') + ".html");
}

}  // namespace
}  // namespace zirvelon::cli
