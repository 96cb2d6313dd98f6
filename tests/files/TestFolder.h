// What the file tests share: a fresh folder for each test, removed
// afterwards, and reading, writing and listing files plainly.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#ifdef _WIN32
#include <random>
#else
#include <stdlib.h>
#endif

namespace zirvelon {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void PutFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::set<std::string> NamesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::u8string name = entry.path().filename().u8string();
    names.emplace(name.begin(), name.end());
  }
  return names;
}

// A fresh folder for each test (folder_), removed afterwards with all it
// holds, also what was made read-only.
class TestFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
#ifdef _WIN32
    std::random_device random;
    do folder_ = fs::temp_directory_path() / ("zirvelon-safefile-" + std::to_string(random()));
    while (!fs::create_directory(folder_));
#else
    std::string name = (fs::temp_directory_path() / "zirvelon-safefile-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder_ = name;
#endif
  }
  void TearDown() override {
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder_, ignored)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(folder_, ignored);
  }

  std::filesystem::path folder_;
};

}  // namespace zirvelon
