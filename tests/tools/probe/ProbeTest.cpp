// Runs the real veldrin-probe binary on small files written into a temporary folder and
// checks its standard output (byte for byte), its standard error and its exit code.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "generator/Make3DText.h"
#include "inputs/HeightMap.h"
#include "support/Cp932Text.h"
#include "vcl/image/TBitmap.h"
#include "vcl/text/ByteText.h"

extern char** environ;

namespace {

using testing_support::Sjis;
using namespace std::string_literals;

const std::string kProbe = VELDRIN_PROBE_PATH;
const std::string kSuite = VELDRIN_BMPSUITE_DIR;

// あいうえお in code page 932.
const std::string kAiueo = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8";

struct ProbeResult {
  int exitCode = -1;  // 128 + the signal when the probe was killed
  std::string out;
  std::string err;
};

// Runs the probe with args in the folder cwd, with standard input from /dev/null, and
// collects both output streams to their end.
ProbeResult RunProbe(const std::vector<std::string>& args, const std::string& cwd) {
  ProbeResult result;
  std::array<int, 2> outPipe{};
  std::array<int, 2> errPipe{};
  if (::pipe2(outPipe.data(), O_CLOEXEC) != 0 || ::pipe2(errPipe.data(), O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2: " << std::strerror(errno);
    return result;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());

  std::vector<std::string> argStrings{kProbe};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, kProbe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  if (spawned != 0) {
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    ADD_FAILURE() << "cannot start " << kProbe << ": " << std::strerror(spawned);
    return result;
  }

  // Read both pipes as they fill, so that a probe writing much to one never waits on the
  // other.
  std::array<pollfd, 2> fds{pollfd{outPipe[0], POLLIN, 0}, pollfd{errPipe[0], POLLIN, 0}};
  std::array<std::string*, 2> sinks{&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      ADD_FAILURE() << "poll: " << std::strerror(errno);
      break;
    }
    for (std::size_t k = 0; k < fds.size(); ++k) {
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      char buffer[65536];
      const ssize_t got = ::read(fds[k].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[k]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(fds[k].fd);
        fds[k].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& p : fds) {
    if (p.fd >= 0) ::close(p.fd);
  }

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      ADD_FAILURE() << "waitpid: " << std::strerror(errno);
      return result;
    }
  }
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.exitCode = 128 + WTERMSIG(status);
  }
  return result;
}

void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out += static_cast<char>(value >> (8 * k) & 0xFF);
}

// A 24-bit BMP with the 40-byte header, stored bottom-up as usual. pixels holds the rows
// top to bottom, three bytes a pixel (blue, green, red). Padding bytes are 0xEE, which no
// reader may take for a pixel.
std::string Bmp24(int width, int height, const std::vector<std::uint8_t>& pixels) {
  const auto rowBytes = static_cast<std::uint32_t>(width) * 3;
  const std::uint32_t stride = (rowBytes + 3) / 4 * 4;
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height);
  std::string bmp = "BM";
  PutLe(bmp, 54 + imageSize, 4);  // file size
  PutLe(bmp, 0, 4);               // reserved
  PutLe(bmp, 54, 4);              // pixel data offset
  PutLe(bmp, 40, 4);              // header size
  PutLe(bmp, static_cast<std::uint32_t>(width), 4);
  PutLe(bmp, static_cast<std::uint32_t>(height), 4);
  PutLe(bmp, 1, 2);   // planes
  PutLe(bmp, 24, 2);  // bits a pixel
  PutLe(bmp, 0, 4);   // BI_RGB
  PutLe(bmp, imageSize, 4);
  PutLe(bmp, 2835, 4);  // 72 dpi
  PutLe(bmp, 2835, 4);
  PutLe(bmp, 0, 4);  // colours used
  PutLe(bmp, 0, 4);  // colours important
  for (int i = height - 1; i >= 0; --i) {
    const auto* row = pixels.data() + static_cast<std::size_t>(i) * rowBytes;
    bmp.append(reinterpret_cast<const char*>(row), rowBytes);
    bmp.append(stride - rowBytes, '\xEE');
  }
  return bmp;
}

std::string BlackBmp(int width, int height) {
  return Bmp24(width, height,
               std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 3), 0));
}

// Two rows of three pixels, (B, G, R) each, whose grey values (sum div 3) are
// 0 60 254 on top and 255 1 33 below.
const std::vector<std::uint8_t> kColourPixels = {
    0,   0,   0,   30, 60, 90, 255, 255, 254,  // top row
    255, 255, 255, 1,  1,  2,  100, 0,   0,    // bottom row
};

// The text the initial file leaves in the output view: its bare LF and its final CR
// become CR LF.
const std::string kInitialFile = "Start\n" + Sjis("ここから") + "\r";
const std::string kInitialView = "Start\r\n" + Sjis("ここから") + "\r\n";

const std::string kBlackBlock = Sjis("あいうえおあいうえおあい\r\nうえおあいうえおあいうえ\r\n");

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces every "{dir}" with dir.
std::string Expand(std::string s, const std::string& dir) {
  for (auto at = s.find("{dir}"); at != std::string::npos; at = s.find("{dir}", at + dir.size())) {
    s.replace(at, 5, dir);
  }
  return s;
}

// Each test gets a fresh folder holding the fixtures below; the probe runs in it, so
// file names are relative to it, and "{dir}" in arguments and expectations stands for
// its full path.
class ProbeTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "veldrin-probe-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    // The probe names files by full paths built on its working folder, which has no
    // symbolic links in it.
    dir_ = std::filesystem::canonical(pattern).string();

    Write("black.bmp", BlackBmp(12, 2));
    Write("colours.bmp", Bmp24(3, 2, kColourPixels));
    Write("empty.bmp", "");
    Write("short.bmp", "BM\x10\x00\x00"s);                // ends inside the file header
    Write("notbmp.bmp", "This is not a bitmap at all.");  // long enough for a header
    ASSERT_TRUE(std::filesystem::create_directory(Path("folder.bmp")));
    // No one ever writes to it: reading it, or only opening it to read, would wait.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0) << std::strerror(errno);
    Write("aiueo.txt", kAiueo);
    Write("breaks.txt", Sjis("あい\nう"));
    Write("empty.txt", "");
    Write("initial.txt", kInitialFile);
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << "cannot write " << Path(name);
  }

  ProbeResult Run(std::vector<std::string> args) const {
    for (std::string& a : args) a = Expand(a, dir_);
    return RunProbe(args, dir_);
  }

  std::string dir_;
};

template <class Case>
class ProbeTable : public ProbeTest, public testing::WithParamInterface<Case> {};

template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// --- --height BMP --text FILE [--initial FILE] ---

struct TextCase {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  std::string out;
  std::string err;  // UTF-8, with "{dir}"
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class MakeText : public ProbeTable<TextCase> {};

TEST_P(MakeText, WritesTheOutputViewAndTheError) {
  const TextCase& c = GetParam();
  const ProbeResult r = Run(c.args);
  EXPECT_EQ(r.exitCode, c.exitCode);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, Expand(c.err, dir_));
}

const std::string kFOpenMissingBmp = "ファイル {dir}/missing.bmp は開けません.\n";
const std::string kFOpenMissingTxt = "ファイル {dir}/missing.txt は開けません.\n";
const std::string kFOpenPipe = "ファイル {dir}/pipe は開けません.\n";
const std::string kFOpenDevZero = "ファイル /dev/zero は開けません.\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, MakeText,
    testing::Values(
        TextCase{"BlackMap", {"--height", "black.bmp", "--text", "aiueo.txt"}, 0, kBlackBlock, ""},
        TextCase{"InitialTextFirst",
                 {"--height", "black.bmp", "--text", "aiueo.txt", "--initial", "initial.txt"},
                 0,
                 kInitialView + kBlackBlock,
                 ""},
        // Options in any order, paths absolute.
        TextCase{"AnyOrderAbsolutePaths",
                 {"--initial", "{dir}/initial.txt", "--text", "{dir}/aiueo.txt", "--height",
                  "{dir}/black.bmp"},
                 0,
                 kInitialView + kBlackBlock,
                 ""},
        // The text is read through the view's rule: its LF becomes CR LF, a slice of its
        // own (the ideographic space); read raw it would split the characters after it.
        TextCase{"TextLineBreaksAsInTheView",
                 {"--height", "black.bmp", "--text", "breaks.txt"},
                 0,
                 Sjis("あい　うあい　うあいあい\r\nあい　うあい　うあいあい\r\n"),
                 ""},
        // The empty map has no pixel, so an empty text is no error.
        TextCase{"EmptyMapEmptyText",
                 {"--height", "empty.bmp", "--text", "empty.txt", "--initial", "initial.txt"},
                 0,
                 kInitialView,
                 ""},
        TextCase{"EmptyTextKeepsTheInitialText",
                 {"--height", "black.bmp", "--text", "empty.txt", "--initial", "initial.txt"},
                 1,
                 kInitialView,
                 "範囲チェックエラー.\n"},
        TextCase{"EmptyText",
                 {"--height", "black.bmp", "--text", "empty.txt"},
                 1,
                 "",
                 "範囲チェックエラー.\n"},
        TextCase{"MissingBmp",
                 {"--height", "missing.bmp", "--text", "aiueo.txt"},
                 1,
                 "",
                 kFOpenMissingBmp},
        // The message names the file by its full path, normalised.
        TextCase{"MissingBmpAbsolute",
                 {"--height", "{dir}/./sub/../missing.bmp", "--text", "aiueo.txt"},
                 1,
                 "",
                 kFOpenMissingBmp},
        TextCase{"FolderAsBmp",
                 {"--height", "folder.bmp", "--text", "aiueo.txt"},
                 1,
                 "",
                 "ファイル {dir}/folder.bmp は開けません.\n"},
        // Neither a pipe nor a device is a file: each fails at once, as one that cannot be
        // opened.
        TextCase{"NamedPipeAsBmp", {"--height", "pipe", "--text", "aiueo.txt"}, 1, "", kFOpenPipe},
        TextCase{
            "DevZeroAsBmp", {"--height", "/dev/zero", "--text", "aiueo.txt"}, 1, "", kFOpenDevZero},
        TextCase{"NamedPipeAsText", {"--height", "black.bmp", "--text", "pipe"}, 1, "", kFOpenPipe},
        TextCase{"DevZeroAsText",
                 {"--height", "black.bmp", "--text", "/dev/zero"},
                 1,
                 "",
                 kFOpenDevZero},
        TextCase{"NamedPipeAsInitial",
                 {"--height", "black.bmp", "--text", "aiueo.txt", "--initial", "pipe"},
                 1,
                 "",
                 kFOpenPipe},
        TextCase{"ShortBmp",
                 {"--height", "short.bmp", "--text", "aiueo.txt"},
                 1,
                 "",
                 "ストリームからの読み込みエラー.\n"},
        TextCase{"NotABmp",
                 {"--height", "notbmp.bmp", "--text", "aiueo.txt"},
                 1,
                 "",
                 "ビットマップイメージが不正です.\n"},
        // The steps run in order and the first failure ends the run: the output view is
        // only set from the initial file after both loads.
        TextCase{"MissingText",
                 {"--height", "black.bmp", "--text", "missing.txt", "--initial", "initial.txt"},
                 1,
                 "",
                 kFOpenMissingTxt},
        TextCase{"MissingBmpBeforeInitial",
                 {"--height", "missing.bmp", "--text", "aiueo.txt", "--initial", "initial.txt"},
                 1,
                 "",
                 kFOpenMissingBmp},
        TextCase{"MissingInitial",
                 {"--height", "black.bmp", "--text", "aiueo.txt", "--initial", "missing.txt"},
                 1,
                 "",
                 kFOpenMissingTxt}),
    CaseName<TextCase>);

// A larger map of every grey level and a text with single-byte characters and line
// breaks: the probe's output is what the library gives for the same steps, whole.
TEST_F(ProbeTest, MatchesTheLibraryOnALargerMap) {
  constexpr int kWidth = 300;
  constexpr int kHeight = 120;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 3);
  for (std::uint8_t& p : pixels) p = static_cast<std::uint8_t>(byte(random));
  Write("large.bmp", Bmp24(kWidth, kHeight, pixels));
  Write("mixed.txt", Sjis("３Ｄテキスト abc\r\n漢字ｶﾅ\rxyz\n"));

  const ProbeResult r =
      Run({"--height", "large.bmp", "--text", "mixed.txt", "--initial", "initial.txt"});

  vcl::TBitmap map;
  inputs::LoadHeightMap(Path("large.bmp"), map);
  vcl::ByteText text;
  text.LoadFromFile(Path("mixed.txt"));
  vcl::ByteText expected;
  expected.SetTextStr(kInitialFile);
  generator::Make3DText(map, text.GetTextStr(), expected);

  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  ASSERT_GT(expected.Size(), std::size_t{65536}) << "more than a pipe holds at once";
  EXPECT_TRUE(r.out == expected.GetTextStr())
      << "output of " << r.out.size() << " bytes, expected " << expected.Size();
}

// --- --height BMP --dump-pgm ---

struct DumpCase {
  const char* name;
  std::string height;
  int exitCode;
  std::string out;
  std::string err;  // UTF-8, with "{dir}"
};

void PrintTo(const DumpCase& c, std::ostream* os) { *os << c.name; }

class DumpPgm : public ProbeTable<DumpCase> {};

TEST_P(DumpPgm, WritesTheGreyMap) {
  const DumpCase& c = GetParam();
  const ProbeResult r = Run({"--height", c.height, "--dump-pgm"});
  EXPECT_EQ(r.exitCode, c.exitCode);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, Expand(c.err, dir_));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DumpPgm,
    testing::Values(
        // Rows top to bottom, grey = (B + G + R) div 3.
        DumpCase{"Colours", "colours.bmp", 0, "P5\n3 2\n255\n\x00\x3c\xfe\xff\x01\x21"s, ""},
        DumpCase{"Black", "black.bmp", 0, "P5\n12 2\n255\n" + std::string(24, '\0'), ""},
        DumpCase{"EmptyFile", "empty.bmp", 0, "P5\n0 0\n255\n", ""},
        DumpCase{"Missing", "missing.bmp", 1, "", kFOpenMissingBmp},
        DumpCase{"Short", "short.bmp", 1, "", "ストリームからの読み込みエラー.\n"},
        DumpCase{"NotABmp", "notbmp.bmp", 1, "", "ビットマップイメージが不正です.\n"},
        DumpCase{"NamedPipe", "pipe", 1, "", kFOpenPipe},
        DumpCase{"DevZero", "/dev/zero", 1, "", kFOpenDevZero}),
    CaseName<DumpCase>);

TEST_F(ProbeTest, DumpsTheSuitesPal8AsItsPgm) {
  const ProbeResult r = Run({"--height", kSuite + "/g/pal8.bmp", "--dump-pgm"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  const std::string expected = ReadFile(kSuite + "/g/pal8.pgm");
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(r.out == expected) << "output of " << r.out.size() << " bytes, expected "
                                 << expected.size();
}

// --- the command line ---

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class WrongArguments : public ProbeTable<UsageCase> {};

// The files named exist, so only the arguments can be at fault.
TEST_P(WrongArguments, PrintUsageAndExit2) {
  const ProbeResult r = Run(GetParam().args);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.starts_with("veldrin-probe: ")) << r.err;
  EXPECT_NE(r.err.find("usage: veldrin-probe --height BMP --text FILE"), std::string::npos)
      << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrongArguments,
    testing::Values(
        UsageCase{"None", {}}, UsageCase{"HeightOnly", {"--height", "black.bmp"}},
        UsageCase{"TextOnly", {"--text", "aiueo.txt"}},
        UsageCase{"DumpWithoutHeight", {"--dump-pgm"}},
        UsageCase{"DumpWithText", {"--height", "black.bmp", "--text", "aiueo.txt", "--dump-pgm"}},
        UsageCase{"DumpWithInitial",
                  {"--height", "black.bmp", "--dump-pgm", "--initial", "initial.txt"}},
        UsageCase{"InitialWithoutText", {"--height", "black.bmp", "--initial", "initial.txt"}},
        UsageCase{"UnknownOption", {"--height", "black.bmp", "--text", "aiueo.txt", "--fast"}},
        UsageCase{"ShortUnknownOption", {"-x", "--height", "black.bmp", "--text", "aiueo.txt"}},
        UsageCase{"ValueJoinedWithEquals", {"--height=black.bmp", "--text", "aiueo.txt"}},
        UsageCase{"StrayArgument", {"--height", "black.bmp", "--text", "aiueo.txt", "extra"}},
        UsageCase{"MissingLastValue", {"--height", "black.bmp", "--text"}},
        UsageCase{"MissingInitialValue",
                  {"--height", "black.bmp", "--text", "aiueo.txt", "--initial"}},
        UsageCase{"OptionAsValue", {"--height", "--text", "aiueo.txt"}},
        UsageCase{"HeightTwice",
                  {"--height", "black.bmp", "--height", "black.bmp", "--text", "aiueo.txt"}},
        UsageCase{"DumpTwice", {"--height", "black.bmp", "--dump-pgm", "--dump-pgm"}}),
    CaseName<UsageCase>);

TEST_F(ProbeTest, HelpPrintsUsageAndSucceeds) {
  const ProbeResult r = Run({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.out.starts_with("usage: veldrin-probe --height BMP --text FILE")) << r.out;
  EXPECT_NE(r.out.find("--dump-pgm"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");

  // Every option on a line of its own under "Options:", its value named, then its meaning.
  const std::size_t options = r.out.find("\nOptions:\n");
  ASSERT_NE(options, std::string::npos) << r.out;
  const std::string list = r.out.substr(options);
  for (const std::string option :
       {"--height BMP", "--text FILE", "--initial FILE", "--dump-pgm", "-h, --help"}) {
    const std::size_t at = list.find("\n  " + option + "  ");
    ASSERT_NE(at, std::string::npos) << option << " has no line of its own in:" << list;
    const std::size_t start = list.find_first_not_of(' ', at + 3 + option.size());
    const std::size_t end = list.find('\n', start);
    const std::string meaning = list.substr(start, end - start);
    EXPECT_TRUE(meaning.size() > 10 && meaning[0] >= 'a' && meaning[0] <= 'z')
        << option << " has no meaning in:" << list;
  }
}

}  // namespace
