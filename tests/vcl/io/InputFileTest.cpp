#include <gtest/gtest.h>
#include <limits.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "support/BmpBuilder.h"
#include "vcl/errors/Exception.h"
#include "vcl/io/FileWindow.h"
#include "vcl/io/InputFile.h"

namespace {

using testing_support::Noise;
using testing_support::WriteTempFile;

// Reading into many places: more than one call of the system takes, some of them empty,
// and more room than the file has left.
TEST(InputFile, ReadsIntoManyPlacesInTurnUpToTheEnd) {
  const std::string file = Noise(10000, 5);
  vcl::InputFile input(WriteTempFile("places.bin", file));
  std::vector<std::uint8_t> into(12000, 0xEE);
  std::vector<std::span<std::uint8_t>> places;
  for (std::size_t at = 0, k = 0; at < into.size(); ++k) {
    const std::size_t size = std::min<std::size_t>(k % 7, into.size() - at);  // 0 to 6 bytes
    places.emplace_back(into.data() + at, size);
    at += size;
  }
  ASSERT_GT(places.size(), std::size_t{2} * IOV_MAX);
  EXPECT_EQ(input.Read(places), file.size());
  EXPECT_TRUE(std::equal(file.begin(), file.end(), into.begin(),
                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
  EXPECT_TRUE(
      std::all_of(into.begin() + 10000, into.end(), [](std::uint8_t b) { return b == 0xEE; }));
  EXPECT_EQ(input.Read(places), 0u);
}

// What a reader asks a window for, in turn.
struct Bytes {  // Find(offset, count)
  std::size_t offset, count;
};
struct Rows {  // NeedRows(offset, rowBytes, rows)
  std::size_t offset, rowBytes, rows;
};
struct Ahead {};  // ReadAhead()
using Ask = std::variant<Bytes, Rows, Ahead>;

// What the window gives for each question: the bytes, or "none" when it says the file ended
// (nullptr from Find, the read error from NeedRows); nothing for ReadAhead().
std::vector<std::string> Answers(vcl::FileWindow& window, const std::vector<Ask>& asks) {
  std::vector<std::string> answers;
  for (const Ask& ask : asks) {
    if (const auto* b = std::get_if<Bytes>(&ask)) {
      const std::uint8_t* p = window.Find(b->offset, b->count);
      answers.push_back(p == nullptr ? "none" : std::string(p, p + b->count));
    } else if (const auto* r = std::get_if<Rows>(&ask)) {
      std::vector<std::string> rows(r->rows, std::string(r->rowBytes, '\xEE'));
      std::vector<std::uint8_t*> places;
      for (std::string& row : rows) places.push_back(reinterpret_cast<std::uint8_t*>(row.data()));
      try {
        window.NeedRows(r->offset, r->rowBytes, places);
        std::string all;
        for (const std::string& row : rows) all += row;
        answers.push_back(all);
      } catch (const vcl::Exception& e) {
        EXPECT_EQ(e.kind(), vcl::Exception::Kind::ReadError);
        answers.push_back("none");
      }
    } else {
      window.ReadAhead();
      answers.emplace_back();
    }
  }
  return answers;
}

struct WindowCase {
  const char* name;
  std::size_t fileSize;
  std::vector<Ask> asks;
};

constexpr std::size_t kW = vcl::FileWindow::kWindow;

class FileWindowOverAFile : public testing::TestWithParam<WindowCase> {};

// A window over an open file answers every question as the same bytes in memory do, and
// what it answers is the file's own bytes: questions within what it holds, past it, with
// gaps skipped, rows read partly from what it holds and partly from the file, reading
// ahead, and the file's end met in each of them.
TEST_P(FileWindowOverAFile, AnswersAsTheBytesInMemoryDo) {
  const WindowCase& c = GetParam();
  const std::string bytes = Noise(c.fileSize, 7);
  vcl::InputFile file(WriteTempFile("window.bin", bytes));
  vcl::FileWindow fromFile(file);
  vcl::FileWindow fromMemory(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  const std::vector<std::string> answers = Answers(fromFile, c.asks);
  EXPECT_TRUE(answers == Answers(fromMemory, c.asks)) << c.name;
  for (std::size_t i = 0; i < c.asks.size(); ++i) {
    std::size_t offset = 0, count = 0;
    if (const auto* b = std::get_if<Bytes>(&c.asks[i])) offset = b->offset, count = b->count;
    if (const auto* r = std::get_if<Rows>(&c.asks[i])) {
      offset = r->offset, count = r->rowBytes * r->rows;
    }
    if (std::holds_alternative<Ahead>(c.asks[i])) continue;
    const std::string expected =
        offset + count <= bytes.size() ? bytes.substr(offset, count) : "none";
    EXPECT_TRUE(answers[i] == expected) << c.name << ", question " << i << ": " << answers[i].size()
                                        << " bytes, not " << expected.size();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileWindowOverAFile,
    testing::Values(
        WindowCase{"Headers", 200, {Bytes{0, 14}, Bytes{14, 4}, Bytes{14, 40}, Bytes{54, 64}}},
        WindowCase{"AgainWithinTheWindow", 200, {Bytes{0, 100}, Bytes{10, 20}, Bytes{99, 1}}},
        WindowCase{"GapSkipped", 5000, {Bytes{0, 14}, Bytes{3000, 10}, Bytes{4990, 10}}},
        WindowCase{"PastTheEnd", 100, {Bytes{0, 14}, Bytes{90, 11}}},
        WindowCase{"RowsAfterHeaders", 10000, {Bytes{0, 54}, Rows{54, 30, 200}, Bytes{6054, 4}}},
        WindowCase{"RowsPartlyHeld",
                   3 * kW,
                   {Ahead{}, Bytes{0, 2}, Rows{100, 1000, 300}, Bytes{300100, 2}}},
        WindowCase{"RowsWithinTheWindow",
                   2 * kW,
                   {Ahead{}, Bytes{0, 2}, Rows{10, 100, 5}, Bytes{510, 10}, Bytes{kW - 5, 10}}},
        WindowCase{"RowsAfterAGap", 10000, {Bytes{0, 14}, Rows{5000, 7, 100}}},
        WindowCase{"RowsPastTheEnd", 1000, {Bytes{0, 14}, Rows{100, 100, 10}}},
        WindowCase{"ReadAheadTwoBytesAtATime",
                   2 * kW + 3,
                   {Ahead{}, Bytes{0, 2}, Bytes{2, 2}, Bytes{kW - 1, 2}, Bytes{kW + 1, 2},
                    Bytes{2 * kW + 1, 2}, Bytes{2 * kW + 2, 2}}}),
    [](const testing::TestParamInfo<WindowCase>& c) { return c.param.name; });

}  // namespace
