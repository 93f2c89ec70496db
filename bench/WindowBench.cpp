// "Make 3D Text" in the real window on a real X server (Qt's xcb platform, an Xvfb that
// scripts/bench-window.sh starts): the time from the click on the button to the first
// paint of the output view that shows the new rows, and the peak resident memory of the
// process. Side by side with a bare QPlainTextEdit, set up as the output view is, given the
// same final text (decoded beforehand), timed from setPlainText to its first paint.
//
// Each benchmark runs one click (or one setPlainText) and is meant to run in a process of
// its own, so that the peak memory is its own: scripts/bench-window.sh runs every size and
// side so. The window loads its inputs the way a user does, through "Load Text" and
// "Load Height" and their file dialogs, from files written beforehand (--write_maps=DIR
// writes the height maps, --maps=DIR reads them from there; without it each process writes
// the one it needs into a folder of its own).
//
// Counters: cells (of the map), output_bytes (the output view's bytes, code page 932),
// cpu_ms (the CPU time of the process, all its threads, from the click to the paint),
// handler_cpu_ms (the part of it until the click's handler had returned), peak_mb (the
// process's peak resident memory up to the paint), base_mb (resident memory right before the
// click), run_peak_mb (the peak from the click to the paint); MB is 10^6 bytes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BenchInputs.h"
#include "app/TForm_Veldrin.h"
#include "app/reveal/HiddenPictureWindow.h"
#include "generator/Make3DText.h"
#include "support/BmpBuilder.h"
#include "support/ModalWindow.h"
#include "vcl/qt/app/TApplication.h"
#include "vcl/qt/dock/TToolbarButton97.h"
#include "vcl/qt/text/Cp932Codec.h"
#include "vcl/qt/text/TMemo.h"

namespace {

using bench::JapaneseText;
using bench::RingMap;

constexpr int kSides[] = {1000, 2000, 4096, 8192};
// What the output view holds before the click, as in a fresh window.
constexpr std::string_view kInitialOutput = "Memo_Output\r\n";
// The output view's size in the window as designed; the peer gets the same.
constexpr QSize kOutputViewSize(638, 189);

// Where the height maps are; set by --maps, or a folder of the process's own.
QString& MapsDir() {
  static QString dir;
  return dir;
}

QString MapPath(int side) {
  return QDir(MapsDir()).absoluteFilePath(QStringLiteral("rings-%1.bmp").arg(side));
}

// Writes the rings map of side x side as a 24-bit bottom-up BMP file, unless it is there.
void WriteMap(int side) {
  const QString path = MapPath(side);
  if (QFileInfo::exists(path)) return;
  std::string pixels;
  {
    const vcl::TBitmap map = RingMap(side, side);
    pixels.reserve(map.RowStride() * static_cast<std::size_t>(side));
    for (int i = side - 1; i >= 0; --i) {
      pixels.append(reinterpret_cast<const char*>(map.ScanLine(i)), map.RowStride());
    }
  }
  testing_support::BmpParts parts;
  parts.width = side;
  parts.height = side;
  parts.pixels = std::move(pixels);
  const std::string file = testing_support::MakeBmp(parts);
  std::ofstream out(QFile::encodeName(path).toStdString(), std::ios::binary);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  if (!out) throw std::runtime_error("cannot write " + path.toStdString());
}

std::string WriteText() {
  const QString path = QDir(MapsDir()).absoluteFilePath(QStringLiteral("iroha.txt"));
  std::ofstream out(QFile::encodeName(path).toStdString(), std::ios::binary);
  out << JapaneseText();
  return path.toStdString();
}

// The output view's bytes after one click on a fresh window.
std::string ExpectedOutput(int side) {
  vcl::ByteText output;
  output.SetTextStr(kInitialOutput);
  generator::Make3DText(RingMap(side, side), JapaneseText(), output);
  return std::string(output.GetTextStr());
}

// A field of /proc/self/status in MB (10^6 bytes).
double StatusMb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) != 0) continue;
    std::istringstream rest(line.substr(key.size()));
    double kb = 0;
    rest >> kb;
    return kb * 1024 / 1e6;
  }
  return 0;
}

// Sets the peak resident memory back to the present resident memory.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

// A moment: the time, and the CPU time the process (all its threads) has used so far.
struct Instant {
  std::chrono::steady_clock::time_point time;
  double cpuMs = 0;

  static Instant Now() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return {std::chrono::steady_clock::now(),
            static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6};
  }
};

// Catches the first paint of a widget (a view's viewport) once armed, and notes when the
// paint ended.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
  ~FirstPaint() override { widget_->removeEventFilter(this); }

  void Arm() { armed_ = true; }
  bool Painted() const { return painted_.has_value(); }
  const Instant& When() const { return *painted_; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != widget_ || event->type() != QEvent::Paint || !armed_ || inside_ || painted_) {
      return false;
    }
    // Lets the widget paint first, so that the time includes its painting.
    inside_ = true;
    QCoreApplication::sendEvent(widget_, event);
    inside_ = false;
    painted_ = Instant::Now();
    return true;
  }

 private:
  QWidget* widget_;
  bool armed_ = false;
  bool inside_ = false;
  std::optional<Instant> painted_;
};

// Runs the event loop until the paint was caught; false when it does not come in a minute.
bool WaitForPaint(const FirstPaint& paint) {
  QElapsedTimer waited;
  waited.start();
  while (!paint.Painted()) {
    if (waited.elapsed() > 60000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

// Lets the window finish what it has queued (layout, paints).
void Settle() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QTest::qWait(20);
  }
}

// Puts path in the file dialog's name field and presses Return, as a user would.
void ChooseFile(const QString& path) {
  testing_support::WhenModal<QFileDialog>([path](QFileDialog* dialog) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr) {
      dialog->reject();
      return;
    }
    dialog->selectFile(path);
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
  });
}

struct Memory {
  double base = 0;
  double peakBefore = 0;
  bool reset = false;

  // Notes the memory right before the measured step.
  void Start() {
    base = StatusMb("VmRSS");
    peakBefore = StatusMb("VmHWM");
    reset = ResetPeak();
  }
  // Sets the counters, read right after the measured step.
  void Report(benchmark::State& state) const {
    const double runPeak = StatusMb("VmHWM");
    state.counters["peak_mb"] = std::max(peakBefore, runPeak);
    state.counters["base_mb"] = base;
    // Without the reset the peak of the step cannot be told apart.
    state.counters["run_peak_mb"] = reset ? runPeak : 0;
  }
};

void SetSizes(benchmark::State& state, int side, std::size_t outputBytes) {
  state.counters["cells"] = static_cast<double>(side) * side;
  state.counters["output_bytes"] = static_cast<double>(outputBytes);
}

// The time from start to the paint, the CPU time the process used meanwhile (cpu_ms), and
// the CPU time up to `handled`, when the click's handler (or setPlainText) had returned
// (handler_cpu_ms); the rest went to the event loop: layout and painting.
void SetTime(benchmark::State& state, const Instant& start, const Instant& handled,
             const FirstPaint& paint) {
  state.SetIterationTime(std::chrono::duration<double>(paint.When().time - start.time).count());
  state.counters["cpu_ms"] = paint.When().cpuMs - start.cpuMs;
  state.counters["handler_cpu_ms"] = handled.cpuMs - start.cpuMs;
}

// The main window, shown, with the side x side rings map and the text loaded through its
// commands and their dialogs, as a user loads them; null (and the benchmark skipped) when
// that fails.
std::unique_ptr<TForm_Veldrin> LoadedWindow(benchmark::State& state, int side) {
  WriteMap(side);
  const std::string textPath = WriteText();
  auto form = std::make_unique<TForm_Veldrin>();
  form->show();
  if (!QTest::qWaitForWindowExposed(form.get())) {
    state.SkipWithError("the window did not show");
    return nullptr;
  }
  ChooseFile(QString::fromStdString(textPath));
  QTest::mouseClick(form->ToolbarButton_Text, Qt::LeftButton);
  ChooseFile(MapPath(side));
  QTest::mouseClick(form->ToolbarButton_LoadHeight, Qt::LeftButton);
  Settle();
  if (form->HeightMap()->Width() != side ||
      form->Memo_InputText->Lines().GetTextStr() != JapaneseText()) {
    state.SkipWithError("the inputs did not load");
    return nullptr;
  }
  return form;
}

// One click on "Make 3D Text", from the press to the output view's first paint; false (and
// the benchmark skipped) when the view is not painted.
bool ClickMake3DText(benchmark::State& state, TForm_Veldrin& form, Instant& start, Instant& handled,
                     std::optional<Instant>& painted, Memory* memory) {
  FirstPaint paint(form.Memo_Output->viewport());
  QTest::mousePress(form.ToolbarButton_Make3D, Qt::LeftButton);
  if (memory != nullptr) memory->Start();
  start = Instant::Now();
  QTest::mouseRelease(form.ToolbarButton_Make3D, Qt::LeftButton);
  handled = Instant::Now();
  paint.Arm();
  if (!WaitForPaint(paint)) {
    state.SkipWithError("the output view was not painted");
    return false;
  }
  painted = paint.When();
  return true;
}

// Ours: the main window, its inputs loaded through its commands, one click on
// "Make 3D Text".
void BM_WindowMake3DText(benchmark::State& state) {
  const auto side = static_cast<int>(state.range(0));
  const std::unique_ptr<TForm_Veldrin> form = LoadedWindow(state, side);
  if (!form) return;

  vcl::TMemo* view = form->Memo_Output;
  Memory memory;
  for (auto _ : state) {
    Instant start;
    Instant handled;
    std::optional<Instant> painted;
    if (!ClickMake3DText(state, *form, start, handled, painted, &memory)) return;
    state.SetIterationTime(std::chrono::duration<double>(painted->time - start.time).count());
    state.counters["cpu_ms"] = painted->cpuMs - start.cpuMs;
    state.counters["handler_cpu_ms"] = handled.cpuMs - start.cpuMs;
    memory.Report(state);
  }

  // The figures count only when the view holds and shows the expected output.
  const std::string expected = ExpectedOutput(side);
  if (view->Lines().GetTextStr() != expected) {
    state.SkipWithError("the output view does not hold the output");
  } else if (vcl::Cp932Codec::ToPlainUnicode(view->document()->toRawText()) !=
             vcl::Cp932Codec::ToPlainUnicode(vcl::Cp932Codec::Instance().Decode(expected))) {
    state.SkipWithError("the output view does not show the output");
  }
  SetSizes(state, side, expected.size());
}

// The peer: a bare QPlainTextEdit set up as the output view is (no wrap, both scroll bars
// always shown, the output view's font and size), showing "Memo_Output", given the final
// text at once.
void BM_PlainTextEditWindow(benchmark::State& state) {
  const auto side = static_cast<int>(state.range(0));
  std::size_t outputBytes = 0;
  QString text;
  {
    const std::string expected = ExpectedOutput(side);
    outputBytes = expected.size();
    text = vcl::Cp932Codec::ToPlainUnicode(vcl::Cp932Codec::Instance().Decode(expected));
  }
  QPlainTextEdit edit;
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")});
  font.setPixelSize(11);
  edit.setFont(font);
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit.resize(kOutputViewSize);
  edit.setPlainText(QStringLiteral("Memo_Output\n"));
  edit.show();
  if (!QTest::qWaitForWindowExposed(&edit)) {
    state.SkipWithError("the edit did not show");
    return;
  }
  Settle();

  Memory memory;
  for (auto _ : state) {
    FirstPaint paint(edit.viewport());
    memory.Start();
    const Instant start = Instant::Now();
    edit.setPlainText(text);
    const Instant handled = Instant::Now();
    paint.Arm();
    if (!WaitForPaint(paint)) {
      state.SkipWithError("the edit was not painted");
      return;
    }
    SetTime(state, start, handled, paint);
    memory.Report(state);
  }
  if (edit.document()->toPlainText() != text)
    state.SkipWithError("the edit does not show the text");
  SetSizes(state, side, outputBytes);
}

// Catches the first paint of any widget of the window titled `title` once it shows.
class FirstPaintOfWindow : public QObject {
 public:
  explicit FirstPaintOfWindow(QString title) : title_(std::move(title)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~FirstPaintOfWindow() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool Painted() const { return painted_.has_value(); }
  const Instant& When() const { return *painted_; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::Paint || widget == nullptr || painted_ || inside_ ||
        widget->window()->windowTitle() != title_) {
      return false;
    }
    inside_ = true;
    QCoreApplication::sendEvent(widget, event);
    inside_ = false;
    painted_ = Instant::Now();
    return true;
  }

 private:
  QString title_;
  bool inside_ = false;
  std::optional<Instant> painted_;
};

// "Show Hidden Picture" of the whole output view right after one "Make 3D Text" in the same
// window: the time from the command to the first paint of the window it opens (cpu_ms, the
// process's CPU time meanwhile); make3d_ms is that "Make 3D Text" click's time to the
// output view's first paint, and ratio the one over the other.
void BM_WindowShowHiddenPicture(benchmark::State& state) {
  const auto side = static_cast<int>(state.range(0));
  const std::unique_ptr<TForm_Veldrin> form = LoadedWindow(state, side);
  if (!form) return;
  Instant start;
  Instant handled;
  std::optional<Instant> painted;
  if (!ClickMake3DText(state, *form, start, handled, painted, nullptr)) return;
  const double make3dMs =
      std::chrono::duration<double, std::milli>(painted->time - start.time).count();
  Settle();

  for (auto _ : state) {
    FirstPaintOfWindow paint(QStringLiteral("Hidden Picture"));
    const Instant shown = Instant::Now();
    ShowHiddenPicture(*form->Memo_Output, form.get());
    QElapsedTimer waited;
    waited.start();
    while (!paint.Painted() && waited.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (!paint.Painted()) {
      state.SkipWithError("the hidden picture was not painted");
      return;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(paint.When().time - shown.time).count();
    state.SetIterationTime(ms / 1e3);
    state.counters["cpu_ms"] = paint.When().cpuMs - shown.cpuMs;
    state.counters["make3d_ms"] = make3dMs;
    state.counters["ratio"] = ms / make3dMs;
  }
  state.counters["cells"] = static_cast<double>(side) * side;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const int side : kSides) b->Arg(side);
  b->ArgName("side")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_WindowMake3DText)->Apply(Sizes);
BENCHMARK(BM_PlainTextEditWindow)->Apply(Sizes);
BENCHMARK(BM_WindowShowHiddenPicture)->Apply(Sizes);

// Takes --NAME=VALUE out of the command line; the value, or nothing.
std::optional<std::string> TakeFlag(int& argc, char** argv, const std::string& name) {
  const std::string prefix = "--" + name + "=";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind(prefix, 0) != 0) continue;
    for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
    --argc;
    return arg.substr(prefix.size());
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<std::string> writeMaps = TakeFlag(argc, argv, "write_maps");
  const std::optional<std::string> maps = TakeFlag(argc, argv, "maps");
  std::optional<QTemporaryDir> ownDir;
  if (writeMaps) {
    MapsDir() = QString::fromStdString(*writeMaps);
    QDir().mkpath(MapsDir());
    for (const int side : kSides) WriteMap(side);
    return 0;
  }
  if (maps) {
    MapsDir() = QString::fromStdString(*maps);
  } else {
    ownDir.emplace(QDir::temp().absoluteFilePath(QStringLiteral("veldrin-window-XXXXXX")));
    MapsDir() = ownDir->path();
  }

  setenv("QT_QPA_PLATFORM", "xcb", 1);
  vcl::TApplication application(argc, argv);
  vcl::Application->Initialize();
  vcl::Application->SetTitle(QStringLiteral("Veldrin"));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
