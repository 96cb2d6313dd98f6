// The four numbers of a long name text beside a plain sum of the same bytes.
//   engine_bench [--smoke] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "bench/BenchFigures.h"
#include "engine/Cp1251.h"
#include "engine/Numerology.h"

namespace zirvelon::bench {
namespace {

// Name texts as a reading joins them: surname, first name, patronymic and
// nickname with nothing between, here one after another until the size is
// reached. Mostly Russian letters with capitals and ё, some
// Latin, blanks, hyphens and digits, as pasted names may bring.
std::string NameText(std::size_t size) {
  const char* const surnames[] = {"Петров",        "Иванова",  "Соколов", "Королёв",  "Кузнецова", "Семёнов",
                                  "Лебедев-Кумач", "Новикова", "Фёдоров", "Морозова", "Smith",     "Ёлкин"};
  const char* const firstNames[] = {"Иван",  "Мария", "Пётр", "Алёна", "Сергей", "Анна-Мария",
                                    "Артём", "Ольга", "Юрий", "Ия",    "John",   "Эльвира"};
  const char* const patronymics[] = {"Сергеевич", "Ивановна",  "Фёдорович", "Петровна",
                                     "",          "Артёмович", "Юрьевна",   "Олегович"};
  const char* const nicknames[] = {"", "", "Ёжик", "котик 2000", "Max", "ночная-птица", "Шурик", "ace_77"};
  std::mt19937 random(1251);
  const auto pick = [&random](const auto& names) { return Utf8ToCp1251(names[random() % std::size(names)]); };
  std::string text;
  text.reserve(size + 64);
  while (text.size() < size) text += pick(surnames) + pick(firstNames) + pick(patronymics) + pick(nicknames);
  text.resize(size);
  return text;
}

// Every byte value at random: every block holds bytes of 0x80-0xBF and is
// summed by the tables.
std::string AllByteValues(std::size_t size) {
  std::mt19937 random(866);
  std::string text(size, '\0');
  for (char& c : text) c = static_cast<char>(random());
  return text;
}

// The floor: the cheapest pass over the same bytes, a plain sum of them. The
// inner loop has a fixed length because GCC at -O2 vectorises only loops
// whose trip count it knows; the plain loop alone stays scalar there.
std::uint64_t ByteSum(std::string_view text) {
  constexpr std::size_t kBlock = 256;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::uint64_t sum = 0;
  std::size_t done = 0;
  for (; text.size() - done >= kBlock; done += kBlock) {
    std::uint32_t block = 0;
    for (std::size_t i = 0; i < kBlock; ++i) block += bytes[done + i];
    sum += block;
  }
  for (; done < text.size(); ++done) sum += bytes[done];
  return sum;
}

template <class Work>
void Measure(benchmark::State& state, const std::string& text, Work work) {
  for (auto _ : state) {
    auto result = work(std::string_view(text));
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace
}  // namespace zirvelon::bench

int main(int argc, char** argv) {
  using namespace zirvelon;
  using namespace zirvelon::bench;
  const bool smoke = TakeFlag(argc, argv, "--smoke");
  const std::size_t size = smoke ? 64 << 10 : 64 << 20;
  static const std::string names = NameText(size);
  static const std::string bytes = AllByteValues(size);

  const auto add = [smoke](const char* name, const std::string& text, auto work) {
    auto* b =
        benchmark::RegisterBenchmark(name, [&text, work](benchmark::State& state) { Measure(state, text, work); });
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    if (smoke) b->Iterations(1);
  };
  add("Floor", names, [](std::string_view t) { return ByteSum(t); });
  add("LettersSum", names, [](std::string_view t) { return LettersSum(t); });
  add("NameNumber", names, [](std::string_view t) { return NameNumber(t); });
  add("InnerSelfNumber", names, [](std::string_view t) { return InnerSelfNumber(t); });
  add("PersonalityNumber", names, [](std::string_view t) { return PersonalityNumber(t); });
  add("FourNumbersInOnePass", names, [](std::string_view t) {
    const LetterSums sums = SumLetters(t);
    return sums.letters + NameNumber(sums) + InnerSelfNumber(sums) + PersonalityNumber(sums);
  });
  add("FourCallsInARow", names,
      [](std::string_view t) { return LettersSum(t) + NameNumber(t) + InnerSelfNumber(t) + PersonalityNumber(t); });
  add("FloorAllByteValues", bytes, [](std::string_view t) { return ByteSum(t); });
  add("FourNumbersAllByteValues", bytes, [](std::string_view t) {
    const LetterSums sums = SumLetters(t);
    return sums.letters + sums.lowered + sums.vowels + sums.consonants;
  });

  const auto throughputs = RunBenchmarks(argc, argv, smoke);
  if (!throughputs) return 2;
  PrintComparisons(*throughputs,
                   {{"LettersSum", "Floor"},
                    {"NameNumber", "Floor"},
                    {"InnerSelfNumber", "Floor"},
                    {"PersonalityNumber", "Floor"},
                    {"FourNumbersInOnePass", "Floor", 0.25},
                    {"FourCallsInARow", "Floor", 0.25},
                    {"FourNumbersAllByteValues", "FloorAllByteValues"}},
                   smoke);
  return 0;
}
