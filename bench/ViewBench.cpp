// "Make 3D Text" as the window runs it, from the click to the output view showing the
// result: the generator appends to the view's bytes, the view shows them, the event loop
// lays out and paints. Side by side with a bare QPlainTextEdit set to the same final text.
// Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "BenchInputs.h"
#include "generator/Make3DText.h"
#include "vcl/qt/text/Cp932Codec.h"
#include "vcl/qt/text/TMemo.h"

namespace {

using bench::JapaneseText;
using bench::RingMap;

constexpr int kMapSide = 2000;
constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;
// What the output view holds before the first run, as in the window.
constexpr std::string_view kInitialOutput = "Memo_Output\r\n";

const vcl::TBitmap& Map() {
  static const vcl::TBitmap map = RingMap(kMapSide, kMapSide);
  return map;
}

// The output view's text after one run, decoded as the view shows it, with LF line breaks.
const QString& FinalText() {
  static const QString text = [] {
    vcl::ByteText output;
    output.SetTextStr(kInitialOutput);
    generator::Make3DText(Map(), JapaneseText(), output);
    return vcl::Cp932Codec::ToPlainUnicode(vcl::Cp932Codec::Instance().Decode(output.GetTextStr()));
  }();
  return text;
}

// Items are cells of the map.
void SetCells(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * std::int64_t{kMapSide} * kMapSide);
}

// Runs make(view) on a shown output view holding "Memo_Output" CR LF (put back before each
// run, outside the clock), then the events; checks what the view shows at the end.
template <class Make>
void MeasureOutputView(benchmark::State& state, Make make) {
  vcl::TMemo memo;
  memo.resize(kViewWidth, kViewHeight);
  memo.show();
  for (auto _ : state) {
    state.PauseTiming();
    memo.Lines().SetTextStr(kInitialOutput);
    memo.Refresh();
    QApplication::processEvents();
    state.ResumeTiming();

    make(memo);
    QApplication::processEvents();
  }
  if (vcl::Cp932Codec::ToPlainUnicode(memo.document()->toRawText()) != FinalText()) {
    state.SkipWithError("the view does not show the output");
  }
  SetCells(state);
}

void BM_MemoMake3DText(benchmark::State& state) {
  MeasureOutputView(state, [](vcl::TMemo& memo) {
    generator::Make3DText(Map(), JapaneseText(), memo.Lines());
    memo.Refresh();
  });
}
BENCHMARK(BM_MemoMake3DText)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same as the window does it: the rows made and decoded on a second thread while the
// view takes them in.
void BM_MemoMake3DTextInBackground(benchmark::State& state) {
  MeasureOutputView(state, [](vcl::TMemo& memo) {
    memo.AppendInBackground([](vcl::ByteText& output, const std::function<void()>& rowsWritten) {
      generator::Make3DText(Map(), JapaneseText(), output, rowsWritten);
    });
  });
}
BENCHMARK(BM_MemoMake3DTextInBackground)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: a QPlainTextEdit set to the final text. With argument 0 it is set up as the
// output view is (no wrap, both scroll bars always shown), with 1 it keeps Qt's defaults
// (soft wrap, scroll bars as needed).
void BM_PlainTextEditSetPlainText(benchmark::State& state) {
  const QString& text = FinalText();
  QPlainTextEdit edit;
  if (state.range(0) == 0) {
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  edit.resize(kViewWidth, kViewHeight);
  edit.show();
  for (auto _ : state) {
    state.PauseTiming();
    edit.setPlainText(QStringLiteral("Memo_Output\n"));
    QApplication::processEvents();
    state.ResumeTiming();

    edit.setPlainText(text);
    QApplication::processEvents();
  }
  SetCells(state);
}
BENCHMARK(BM_PlainTextEditSetPlainText)
    ->ArgName("qt_defaults")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Appending a few rows to a view that already shows a full run: only the new end is
// decoded and inserted.
void BM_MemoAppendRows(benchmark::State& state) {
  const auto rows = static_cast<int>(state.range(0));
  const vcl::TBitmap rowsMap = RingMap(kMapSide, rows);
  vcl::TMemo memo;
  memo.resize(kViewWidth, kViewHeight);
  memo.show();
  memo.Lines().SetTextStr(kInitialOutput);
  generator::Make3DText(Map(), JapaneseText(), memo.Lines());
  memo.Refresh();
  QApplication::processEvents();
  const std::size_t full = memo.Lines().Size();
  for (auto _ : state) {
    state.PauseTiming();
    if (memo.Lines().Size() > 4 * full) {
      memo.Lines().SetTextStr(memo.Lines().GetTextStr().substr(0, full));
      memo.Refresh();
      QApplication::processEvents();
    }
    state.ResumeTiming();

    generator::Make3DText(rowsMap, JapaneseText(), memo.Lines());
    memo.Refresh();
    QApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t{kMapSide} * rows);
}
BENCHMARK(BM_MemoAppendRows)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: QPlainTextEdit::appendPlainText of the same rows, decoded beforehand, to an edit
// set up as the output view is and showing the same full run.
void BM_PlainTextEditAppendRows(benchmark::State& state) {
  const auto rows = static_cast<int>(state.range(0));
  vcl::ByteText rowsText;
  generator::Make3DText(RingMap(kMapSide, rows), JapaneseText(), rowsText);
  QString appended =
      vcl::Cp932Codec::ToPlainUnicode(vcl::Cp932Codec::Instance().Decode(rowsText.GetTextStr()));
  appended.chop(1);  // appendPlainText starts a line of its own instead
  QPlainTextEdit edit;
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit.resize(kViewWidth, kViewHeight);
  edit.show();
  edit.setPlainText(FinalText());
  QApplication::processEvents();
  const int full = edit.blockCount();
  for (auto _ : state) {
    state.PauseTiming();
    if (edit.blockCount() > 4 * full) {
      edit.setPlainText(FinalText());
      QApplication::processEvents();
    }
    state.ResumeTiming();

    edit.appendPlainText(appended);
    QApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t{kMapSide} * rows);
}
BENCHMARK(BM_PlainTextEditAppendRows)
    ->Arg(1)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
