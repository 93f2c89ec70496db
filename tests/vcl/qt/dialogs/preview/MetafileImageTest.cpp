// Windows metafiles drawn into images: sizes, colours where the drawing puts them, and
// broken files giving a null image.
#include <QImage>
#include <QtTest>
#include <cstdint>
#include <string>
#include <vector>

#include "support/BmpBuilder.h"
#include "support/MetafileBuilder.h"
#include "vcl/qt/dialogs/preview/MetafileImage.h"

namespace {

using testing_support::Dib2x2;
using testing_support::EmfBuilder;
using testing_support::LeBytes;
using testing_support::MetafileBytes;
using testing_support::WmfBuilder;

constexpr std::uint16_t kWmfSetMapMode = 0x0103;
constexpr std::uint16_t kWmfSelectObject = 0x012D;
constexpr std::uint16_t kWmfSetWindowOrg = 0x020B;
constexpr std::uint16_t kWmfSetWindowExt = 0x020C;
constexpr std::uint16_t kWmfRectangle = 0x041B;
constexpr std::uint16_t kWmfTextOut = 0x0521;
constexpr std::uint16_t kWmfStretchDib = 0x0F43;
constexpr std::uint16_t kWmfCreatePen = 0x02FA;
constexpr std::uint16_t kWmfCreateFont = 0x02FB;
constexpr std::uint16_t kWmfCreateBrush = 0x02FC;
constexpr std::uint32_t kEmfSetMapMode = 17;
constexpr std::uint32_t kEmfSelectObject = 37;
constexpr std::uint32_t kEmfCreateBrush = 39;
constexpr std::uint32_t kEmfRectangle = 43;
constexpr std::int32_t kNullPen = static_cast<std::int32_t>(0x80000008u);

QImage Render(const MetafileBytes& bytes) { return vcl::RenderMetafile(bytes); }

// A red brush and no pen, selected (WMF objects 0 and 1).
void RedBrushNoPen(WmfBuilder& wmf) {
  wmf.Words(kWmfCreateBrush, {0, 0x00FF, 0, 0}).Words(kWmfCreatePen, {5, 0, 0, 0, 0});
  wmf.Words(kWmfSelectObject, {0}).Words(kWmfSelectObject, {1});
}

struct Expected {
  int x, y;
  QRgb color;
};

// Every listed pixel has its colour, give or take a little for smoothing.
void CheckPixels(const QImage& image, std::initializer_list<Expected> pixels) {
  for (const Expected& e : pixels) {
    const QRgb got = image.pixel(e.x, e.y);
    const bool close = std::abs(qRed(got) - qRed(e.color)) <= 8 &&
                       std::abs(qGreen(got) - qGreen(e.color)) <= 8 &&
                       std::abs(qBlue(got) - qBlue(e.color)) <= 8;
    QVERIFY2(close, qPrintable(QStringLiteral("pixel (%1, %2) is #%3, not #%4")
                                   .arg(e.x)
                                   .arg(e.y)
                                   .arg(got & 0xFFFFFF, 6, 16, QChar('0'))
                                   .arg(e.color & 0xFFFFFF, 6, 16, QChar('0'))));
  }
}

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kWhite = 0xFFFFFFFF;

}  // namespace

class MetafileImageTest : public QObject {
  Q_OBJECT

 private slots:
  void placeableWmfRectangle() {
    WmfBuilder wmf;
    RedBrushNoPen(wmf);
    wmf.Words(kWmfSetWindowOrg, {0, 0}).Words(kWmfSetWindowExt, {1000, 1000});
    wmf.Words(kWmfRectangle, {750, 750, 250, 250});
    // 1000 units at 1000 an inch: one inch, 96 pixels.
    const QImage image = Render(wmf.BuildPlaceable(0, 0, 1000, 1000, 1000));
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(96, 96));
    CheckPixels(image, {{48, 48, kRed},
                        {26, 26, kRed},
                        {69, 69, kRed},
                        {21, 21, kWhite},
                        {74, 74, kWhite},
                        {5, 90, kWhite}});
  }

  void wmfWindowMapsOntoTheBox() {
    // The window (10 x 10 units, origin 10, 10) fills the 100 x 100 box; the rectangle is
    // its top right quarter. Isotropic and anisotropic agree for a square window.
    for (const int mode : {7, 8}) {
      WmfBuilder wmf;
      RedBrushNoPen(wmf);
      wmf.Words(kWmfSetMapMode, {mode});
      wmf.Words(kWmfSetWindowOrg, {10, 10}).Words(kWmfSetWindowExt, {10, 10});
      wmf.Words(kWmfRectangle, {15, 20, 10, 15});
      const QImage image = Render(wmf.BuildPlaceable(0, 0, 100, 100, 96));
      QCOMPARE(image.size(), QSize(100, 100));
      CheckPixels(image, {{75, 25, kRed}, {25, 25, kWhite}, {75, 75, kWhite}, {25, 75, kWhite}});
    }
  }

  void emfRectangle() {
    EmfBuilder emf;  // frame: one inch square
    emf.Dwords(kEmfCreateBrush, {1, 0, 0x0000FF, 0}).Dwords(kEmfSelectObject, {1});
    emf.Dwords(kEmfSelectObject, {kNullPen});
    emf.Dwords(kEmfRectangle, {24, 24, 72, 72});
    const QImage image = Render(emf.Build());
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(96, 96));
    CheckPixels(
        image,
        {{48, 48, kRed}, {26, 26, kRed}, {69, 69, kRed}, {21, 48, kWhite}, {48, 75, kWhite}});
  }

  void emfLoMetricIsYUp() {
    // 1 mm = 10 units; y grows upwards from the window origin, set at the bottom left.
    EmfBuilder emf;
    emf.Dwords(kEmfSetMapMode, {2});
    emf.Dwords(kEmfCreateBrush, {1, 0, 0x0000FF, 0}).Dwords(kEmfSelectObject, {1});
    emf.Dwords(kEmfSelectObject, {kNullPen});
    emf.Dwords(10, {0, 254});  // SetWindowOrgEx: the top left corner is 25.4 mm up
    emf.Dwords(kEmfRectangle, {0, 0, 127, 127});  // the lower left quarter
    const QImage image = Render(emf.Build());
    QCOMPARE(image.size(), QSize(96, 96));
    CheckPixels(image, {{24, 72, kRed}, {24, 24, kWhite}, {72, 72, kWhite}});
  }

  void stretchedBitmap() {
    WmfBuilder wmf;
    LeBytes params;
    params.U32(0x00CC0020).U16(0).I16(2).I16(2).I16(0).I16(0);
    params.I16(96).I16(96).I16(0).I16(0).Raw(Dib2x2());
    wmf.Record(kWmfStretchDib, params.Bytes());
    const QImage image = Render(wmf.BuildPlaceable(0, 0, 96, 96, 96));
    QCOMPARE(image.size(), QSize(96, 96));
    CheckPixels(image, {{8, 8, kRed}, {88, 8, kWhite}, {8, 88, 0xFF0000FF}, {88, 88, 0xFF00FF00}});
  }

  void textIsDrawnWhereItStands() {
    WmfBuilder wmf;
    LeBytes font;
    font.I16(-40).I16(0).I16(0).I16(0).I16(700).U32(0).U32(0);
    wmf.Record(kWmfCreateFont, font.Bytes()).Words(kWmfSelectObject, {0});
    LeBytes text;  // "ア" and "Ｈ" in code page 932, at (10, 10), text colour black
    text.I16(4).Raw(std::string("\x83\x41\x82\x67")).I16(10).I16(10);
    wmf.Record(kWmfTextOut, text.Bytes());
    const QImage image = Render(wmf.BuildPlaceable(0, 0, 200, 100, 96));
    QCOMPARE(image.size(), QSize(200, 100));
    int inkInside = 0;
    int inkOutside = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) >= 128) continue;
        const bool inside = x >= 10 && x < 100 && y >= 10 && y < 56;
        ++(inside ? inkInside : inkOutside);
      }
    }
    QVERIFY2(inkInside > 100, qPrintable(QString::number(inkInside)));
    QCOMPARE(inkOutside, 0);
  }

  void largePictureIsCapped() {
    WmfBuilder wmf;
    RedBrushNoPen(wmf);
    wmf.Words(kWmfRectangle, {15000, 30000, 0, 0});
    // 3000 x 1500 inches: capped to 4096 pixels across, keeping its shape.
    const QImage image = Render(wmf.BuildPlaceable(0, 0, 30000, 15000, 10));
    QCOMPARE(image.size(), QSize(vcl::kMaxMetafileImageSide, vcl::kMaxMetafileImageSide / 2));
    CheckPixels(image, {{2048, 1024, kRed}});
  }

  void paintingStopsAfterItsBudget() {
    // Each full-picture rectangle covers the 96 x 96 image once; painting stops after 64
    // times 256 x 256 pixels (about 450 of them), so a last blue one shows only after few.
    for (const auto& [reds, last] : {std::pair{100, 0xFF0000FFu}, std::pair{600, kRed}}) {
      WmfBuilder wmf;
      RedBrushNoPen(wmf);
      wmf.Words(kWmfCreateBrush, {0, 0, 0x00FF, 0});
      for (int i = 0; i < reds; ++i) wmf.Words(kWmfRectangle, {96, 96, 0, 0});
      wmf.Words(kWmfSelectObject, {2}).Words(kWmfRectangle, {96, 96, 0, 0});
      CheckPixels(Render(wmf.BuildPlaceable(0, 0, 96, 96, 96)), {{48, 48, last}});
    }
  }

  void brokenFilesGiveANullImage() {
    WmfBuilder wmf;
    RedBrushNoPen(wmf);
    wmf.Words(kWmfRectangle, {10, 10, 0, 0});
    MetafileBytes cut = wmf.BuildPlaceable(0, 0, 10, 10, 96);
    QVERIFY(!Render(cut).isNull());
    cut.resize(cut.size() - 9);
    WmfBuilder badIndex;
    badIndex.Words(kWmfSelectObject, {40}).Words(kWmfRectangle, {10, 10, 0, 0});
    WmfBuilder zeroSize;
    zeroSize.RawRecord(0, kWmfRectangle, {});
    const std::vector<MetafileBytes> broken = {
        {}, {1, 2, 3}, cut, badIndex.BuildPlaceable(0, 0, 10, 10, 96), zeroSize.Build()};
    for (const MetafileBytes& bytes : broken) QVERIFY(Render(bytes).isNull());
  }
};

QTEST_MAIN(MetafileImageTest)
#include "MetafileImageTest.moc"
