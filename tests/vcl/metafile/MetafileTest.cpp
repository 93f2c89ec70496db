/*
 * Checks how WMF and EMF byte streams turn into a list of drawing commands. The parsing tests
 * write records with a builder, run the bytes through Parse and compare the commands, which carry
 * the pen, brush, font and mapping in force when they were drawn. A refused stream gives an empty
 * optional, so the result is asserted before anything is read through it. WMF calls such as
 * Rectangle and MoveTo take their coordinates in reverse, y before x, while point lists and EMF
 * records put x first. MapToDevice is also tested by itself, on mappings built by hand.
 */
#include "vcl/metafile/Metafile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/BmpBuilder.h"
#include "support/MetafileBuilder.h"

namespace {

using testing_support::Dib2x2;
using testing_support::EmfBuilder;
using testing_support::LeBytes;
using testing_support::MetafileBytes;
using testing_support::WmfBuilder;
using vcl::MetafileCommandKind;
using vcl::MetafileMapMode;
using vcl::MetafilePoint;
using vcl::MetafileRect;

constexpr vcl::MetafileColor kRed{255, 0, 0};
constexpr vcl::MetafileColor kBlue{0, 0, 255};

// Lets a test leave out the limits and get the defaults; an empty optional means the whole file
// was refused.
std::optional<vcl::MetafileDrawing> Parse(const MetafileBytes& bytes,
                                          const vcl::MetafileLimits& limits = {}) {
  return vcl::ParseMetafile(bytes, limits);
}

// WMF functions and EMF record types the tests use.
enum : std::uint16_t {
  kWmfSaveDc = 0x001E,
  kWmfSetMapMode = 0x0103,
  kWmfSetPolyFillMode = 0x0106,
  kWmfRestoreDc = 0x0127,
  kWmfSelectObject = 0x012D,
  kWmfDeleteObject = 0x01F0,
  kWmfSetTextColor = 0x0209,
  kWmfSetWindowOrg = 0x020B,
  kWmfSetWindowExt = 0x020C,
  kWmfSetViewportOrg = 0x020D,
  kWmfSetViewportExt = 0x020E,
  kWmfLineTo = 0x0213,
  kWmfMoveTo = 0x0214,
  kWmfEllipse = 0x0418,
  kWmfRectangle = 0x041B,
  kWmfPolygon = 0x0324,
  kWmfPolyline = 0x0325,
  kWmfTextOut = 0x0521,
  kWmfPolyPolygon = 0x0538,
  kWmfExtTextOut = 0x0A32,
  kWmfStretchDib = 0x0F43,
  kWmfCreatePen = 0x02FA,
  kWmfCreateFont = 0x02FB,
  kWmfCreateBrush = 0x02FC,
};
// EMF record types are 32 bits wide, unlike the 16-bit WMF functions, hence the second enum with
// its own underlying type.
enum : std::uint32_t {
  kEmfPolygon = 3,
  kEmfPolyPolygon = 8,
  kEmfSetWindowExtEx = 9,
  kEmfSetWindowOrgEx = 10,
  kEmfSetViewportExtEx = 11,
  kEmfSetViewportOrgEx = 12,
  kEmfSetMapMode = 17,
  kEmfSelectObject = 37,
  kEmfCreatePen = 38,
  kEmfCreateBrush = 39,
  kEmfDeleteObject = 40,
  kEmfEllipse = 42,
  kEmfRectangle = 43,
  kEmfStretchDiBits = 81,
  kEmfExtTextOutW = 84,
  kEmfPolygon16 = 86,
  kEmfPolyline16 = 87,
};

// A red solid brush and a blue pen 3 units wide, selected (objects 0 and 1).
WmfBuilder& RedBrushBluePen(WmfBuilder& wmf) {
  // A COLORREF is 0x00BBGGRR with the low word first: red is 0x00FF, 0x0000 and blue is 0x0000,
  // 0x00FF. Each create takes the lowest free slot, so this must run before any other create in
  // the file; otherwise the brush and pen are not objects 0 and 1 and the selects below pick
  // something else.
  wmf.Words(kWmfCreateBrush, {0, 0x00FF, 0x0000, 0});   // style, COLORREF (2 words), hatch
  wmf.Words(kWmfCreatePen, {0, 3, 0, 0x0000, 0x00FF});  // style, width (x, y), COLORREF
  wmf.Words(kWmfSelectObject, {0}).Words(kWmfSelectObject, {1});
  return wmf;
}

// Pixels are three bytes in the order blue, green, red, so the pixel at x = 1 starts at byte 3 of
// its row. The result is 0xRRGGBB: the bytes 00 00 FF give 0xFF0000, which is red.
std::uint32_t PixelOf(const vcl::TBitmap& b, int x, int y) {
  const std::uint8_t* p = b.ScanLine(y) + 3 * x;
  return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

TEST(MetafileTest, PlaceableWmfRectangleWithItsPenAndBrush) {
  WmfBuilder wmf;
  RedBrushBluePen(wmf);
  // Both records take y before x, so the window is 2000 wide and 1000 high.
  wmf.Words(kWmfSetWindowOrg, {0, 0}).Words(kWmfSetWindowExt, {1000, 2000});
  wmf.Words(kWmfRectangle, {750, 600, 250, 400});  // bottom, right, top, left
  const auto d = Parse(wmf.BuildPlaceable(0, 0, 200, 100, 1440));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->kind, vcl::MetafileKind::kPlaceableWmf);
  EXPECT_EQ(d->unitsPerInch, 1440);
  EXPECT_EQ(d->sourceLeft, 0);
  EXPECT_EQ(d->sourceTop, 0);
  EXPECT_EQ(d->sourceRight, 200);
  EXPECT_EQ(d->sourceBottom, 100);
  ASSERT_EQ(d->commands.size(), 1u);
  const vcl::MetafileCommand& c = d->commands[0];
  EXPECT_EQ(c.kind, MetafileCommandKind::kRectangle);
  EXPECT_EQ(c.rect, (MetafileRect{400, 250, 600, 750}));
  EXPECT_EQ(c.brush, (vcl::MetafileBrush{true, kRed}));
  EXPECT_EQ(c.pen, (vcl::MetafilePen{true, kBlue, 3}));
  // The window (2000 x 1000 units) maps onto the bounding box.
  const auto p = vcl::MapToDevice(c.mapping, 2000, 1000);
  EXPECT_DOUBLE_EQ(p.x, 200);
  EXPECT_DOUBLE_EQ(p.y, 100);
}

TEST(MetafileTest, WmfPolygonsPolylinesAndEllipse) {
  WmfBuilder wmf;
  wmf.Words(kWmfSetWindowExt, {100, 100});
  // Mode 2 is WINDING, which the polygon below must report as windingFill.
  wmf.Words(kWmfSetPolyFillMode, {2});
  wmf.Words(kWmfPolygon, {3, 10, 20, 30, 40, 50, 5});
  wmf.Words(kWmfPolyline, {2, -1, -2, 3, 4});
  // Two figures with 3 and 1 points, then the four points in one run. The command keeps them flat
  // as well, with figureSizes telling where each figure ends.
  wmf.Words(kWmfPolyPolygon, {2, 3, 1, 0, 0, 1, 0, 0, 1, 9, 9});
  // MoveTo only sets the current position; LineTo then yields a polyline of two points, from (6,
  // 7) to (8, 9).
  wmf.Words(kWmfMoveTo, {7, 6}).Words(kWmfLineTo, {9, 8});  // y, x
  wmf.Words(kWmfEllipse, {40, 30, 20, 10});
  wmf.Words(0x0999, {1, 2, 3});  // unknown: skipped
  const auto d = Parse(wmf.Build());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->kind, vcl::MetafileKind::kWmf);
  // Five drawing records give five commands. The state records, the MoveTo and the unknown record
  // add none.
  ASSERT_EQ(d->commands.size(), 5u);
  const auto& c = d->commands;
  EXPECT_EQ(c[0].kind, MetafileCommandKind::kPolygon);
  EXPECT_EQ(c[0].points, (std::vector<MetafilePoint>{{10, 20}, {30, 40}, {50, 5}}));
  EXPECT_EQ(c[0].figureSizes, std::vector<std::uint32_t>{3});
  EXPECT_TRUE(c[0].windingFill);
  EXPECT_EQ(c[1].kind, MetafileCommandKind::kPolyline);
  EXPECT_EQ(c[1].points, (std::vector<MetafilePoint>{{-1, -2}, {3, 4}}));
  EXPECT_EQ(c[2].kind, MetafileCommandKind::kPolygon);
  EXPECT_EQ(c[2].figureSizes, (std::vector<std::uint32_t>{3, 1}));
  EXPECT_EQ(c[2].points, (std::vector<MetafilePoint>{{0, 0}, {1, 0}, {0, 1}, {9, 9}}));
  EXPECT_EQ(c[3].kind, MetafileCommandKind::kPolyline);
  EXPECT_EQ(c[3].points, (std::vector<MetafilePoint>{{6, 7}, {8, 9}}));
  EXPECT_EQ(c[4].kind, MetafileCommandKind::kEllipse);
  EXPECT_EQ(c[4].rect, (MetafileRect{10, 20, 30, 40}));
  // Default objects: a black pen, a white brush.
  EXPECT_EQ(c[4].pen, (vcl::MetafilePen{true, {0, 0, 0}, 0}));
  EXPECT_EQ(c[4].brush, (vcl::MetafileBrush{true, {255, 255, 255}}));
  // A plain WMF covers its window.
  EXPECT_EQ(d->sourceRight - d->sourceLeft, 100);
  EXPECT_EQ(d->sourceBottom - d->sourceTop, 100);
}

TEST(MetafileTest, WmfTextWithFontAndColour) {
  WmfBuilder wmf;
  LeBytes font;
  // The fields follow LOGFONT: height, width, escapement, orientation, weight, italic and so on,
  // with the face name last. Of these the test expects height -24, weight 700 and italic back. The
  // explicit length 10 keeps the closing NUL in the string, which the literal alone would lose.
  font.I16(-24).I16(0).I16(0).I16(0).I16(700).U8(1).U8(0).U8(0).U8(128).U32(0).Raw(
      std::string("MS Gothic\0", 10));
  wmf.Record(kWmfCreateFont, font.Bytes()).Words(kWmfSelectObject, {0});
  wmf.Words(kWmfSetTextColor, {0x00FF, 0});
  LeBytes textOut;  // an odd length: one byte of padding before the position
  // The length 3 counts bytes, not characters: one double-byte character and an A. The literal is
  // split because "\xA0A" would be read as a single hex escape. The position follows the padding
  // byte, y = 50 before x = 40.
  textOut.I16(3)
      .Raw(std::string("\x82\xA0"
                       "A",
                       3))
      .U8(0)
      .I16(50)
      .I16(40);
  wmf.Record(kWmfTextOut, textOut.Bytes());
  LeBytes ext;  // ETO_CLIPPED: a rectangle before the text
  // Position (y 7, x 8), length 2 and the options come first. The clip rectangle's four words sit
  // between the options and the text, so a parser that ignored the option would read the rectangle
  // as text.
  ext.I16(7).I16(8).I16(2).U16(0x0004).I16(0).I16(0).I16(10).I16(10).Raw(std::string("OK"));
  wmf.Record(kWmfExtTextOut, ext.Bytes());
  const auto d = Parse(wmf.Build());
  ASSERT_TRUE(d);
  ASSERT_EQ(d->commands.size(), 2u);
  const auto& t = d->commands[0];
  EXPECT_EQ(t.kind, MetafileCommandKind::kText);
  EXPECT_EQ(t.text, std::string("\x82\xA0"
                                "A"));
  EXPECT_EQ(t.points, (std::vector<MetafilePoint>{{40, 50}}));
  EXPECT_EQ(t.font, (vcl::MetafileFont{-24, 700, true}));
  EXPECT_EQ(t.textColor, kRed);
  EXPECT_EQ(d->commands[1].text, "OK");
  EXPECT_EQ(d->commands[1].points, (std::vector<MetafilePoint>{{8, 7}}));
}

TEST(MetafileTest, WmfStretchDibGivesTheBitmap) {
  WmfBuilder wmf;
  LeBytes params;
  params.U32(0x00CC0020).U16(0);           // SRCCOPY, DIB_RGB_COLORS
  params.I16(2).I16(2).I16(0).I16(0);      // source height, width, y, x
  params.I16(40).I16(60).I16(10).I16(20);  // dest height, width, y, x
  params.Raw(Dib2x2());
  wmf.Record(kWmfStretchDib, params.Bytes());
  const auto d = Parse(wmf.Build());
  ASSERT_TRUE(d);
  ASSERT_EQ(d->commands.size(), 1u);
  const auto& c = d->commands[0];
  EXPECT_EQ(c.kind, MetafileCommandKind::kBitmap);
  // The record gives a size, the command gives edges: 20 + 60 = 80 on the right and 10 + 40 = 50
  // at the bottom.
  EXPECT_EQ(c.rect, (MetafileRect{20, 10, 80, 50}));
  EXPECT_EQ(c.source, (MetafileRect{0, 0, 2, 2}));
  ASSERT_EQ(c.bitmap.Width(), 2);
  ASSERT_EQ(c.bitmap.Height(), 2);
  // The four pixels all differ, so rows in the wrong order or swapped red and blue bytes would
  // show up here.
  EXPECT_EQ(PixelOf(c.bitmap, 0, 0), 0xFF0000u);
  EXPECT_EQ(PixelOf(c.bitmap, 1, 0), 0xFFFFFFu);
  EXPECT_EQ(PixelOf(c.bitmap, 0, 1), 0x0000FFu);
  EXPECT_EQ(PixelOf(c.bitmap, 1, 1), 0x00FF00u);
}

// A bitmap over the pixel budget costs only its own command; the file still parses and the
// rectangle after it is kept. The command limit in TooManyCommandsFail works differently and
// refuses the whole file.
TEST(MetafileTest, BitmapOverTheBudgetIsLeftOut) {
  WmfBuilder wmf;
  LeBytes params;
  params.U32(0x00CC0020).U16(0).I16(2).I16(2).I16(0).I16(0).I16(4).I16(4).I16(0).I16(0);
  params.Raw(Dib2x2());
  wmf.Record(kWmfStretchDib, params.Bytes()).Words(kWmfRectangle, {4, 4, 0, 0});
  vcl::MetafileLimits limits;
  // A row of 2 pixels takes 6 bytes, padded to 8, and two rows make 16, so 15 is the largest
  // budget that is still too small.
  limits.maxBitmapPixelBytes = 15;  // the 2 x 2 bitmap takes 16
  const auto d = Parse(wmf.Build(), limits);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->commands.size(), 1u);
  EXPECT_EQ(d->commands[0].kind, MetafileCommandKind::kRectangle);
}

TEST(MetafileTest, SaveDcRestoreDcAndDeleteObject) {
  WmfBuilder wmf;
  RedBrushBluePen(wmf);
  wmf.Words(kWmfSaveDc, {});
  // Slots 0 and 1 are taken, so this blue brush lands in slot 2.
  wmf.Words(kWmfCreateBrush, {0, 0x0000, 0x00FF, 0}).Words(kWmfSelectObject, {2});
  wmf.Words(kWmfRectangle, {1, 1, 0, 0});
  // -1 goes back to the latest save and so selects the red brush again. The object table is not
  // part of the saved state: slot 2 still holds the blue brush, and the delete below needs that,
  // since deleting an empty slot fails the file.
  wmf.Words(kWmfRestoreDc, {-1});
  wmf.Words(kWmfDeleteObject, {2});
  wmf.Words(kWmfCreateBrush, {1, 0, 0, 0});  // BS_NULL, into the freed slot 2
  // Creating a brush does not select it, so this rectangle is still drawn in red. Only the select
  // below makes the brush invisible.
  wmf.Words(kWmfRectangle, {2, 2, 0, 0});
  wmf.Words(kWmfSelectObject, {2}).Words(kWmfRectangle, {3, 3, 0, 0});
  // The table has 3 slots for four creates, so the last one fits only because slot 2 was freed.
  const auto d = Parse(wmf.Build(3));
  ASSERT_TRUE(d);
  ASSERT_EQ(d->commands.size(), 3u);
  EXPECT_EQ(d->commands[0].brush, (vcl::MetafileBrush{true, kBlue}));
  EXPECT_EQ(d->commands[1].brush, (vcl::MetafileBrush{true, kRed}));
  EXPECT_FALSE(d->commands[2].brush.visible);
}

// One logical point (x, y), the mapping to send it through and the device point that must come
// out.
struct MappingCase {
  const char* name;
  vcl::MetafileMapping mapping;
  double x, y;
  double deviceX, deviceY;
};

TEST(MetafileTest, MapToDevice) {
  // The later mappings are copies with a few fields changed, so these origins also reach the
  // anisotropic and isotropic cases. Changing them shifts all three results. In text mode only the
  // origins count: 15 - 10 + 1 = 6 and 30 - 20 + 2 = 12.
  vcl::MetafileMapping text;
  text.windowOrg = {10, 20};
  text.viewportOrg = {1, 2};
  text.windowExt = {5, 5};  // not used in MM_TEXT
  vcl::MetafileMapping aniso = text;
  aniso.mode = MetafileMapMode::kAnisotropic;
  // The negative height flips y: (30 - 20) * 200 / -50 + 2 = -38, and across (15 - 10) * 200 / 100
  // + 1 = 11.
  aniso.windowExt = {100, -50};
  aniso.viewportExt = {200, 200};
  vcl::MetafileMapping iso = aniso;
  // The scales are 2 across and 4 down in size. Isotropic mode uses the smaller for both but keeps
  // each sign, so y becomes 10 * -2 + 2 = -18.
  iso.mode = MetafileMapMode::kIsotropic;
  vcl::MetafileMapping lometric;
  lometric.mode = MetafileMapMode::kLoMetric;
  // Different densities per axis reveal a mix-up of x and y: 100 units are 10 mm, giving 10 * 4 =
  // 40 across and 10 * 8 = 80 down, negated because y points up.
  lometric.deviceUnitsPerMmX = 4;
  lometric.deviceUnitsPerMmY = 8;
  vcl::MetafileMapping twips = lometric;
  // 1440 twips are one inch, or 25.4 mm, so x comes to 25.4 * 4.
  twips.mode = MetafileMapMode::kTwips;
  const MappingCase cases[] = {
      {"text", text, 15, 30, 6, 12},
      {"anisotropic", aniso, 15, 30, 11, -38},
      {"isotropic takes the smaller scale", iso, 15, 30, 11, -18},
      {"lometric is 0.1 mm, y up", lometric, 100, 100, 40, -80},
      {"twips", twips, 1440, 0, 25.4 * 4, 0},
  };
  for (const MappingCase& c : cases) {
    const auto p = vcl::MapToDevice(c.mapping, c.x, c.y);
    EXPECT_DOUBLE_EQ(p.x, c.deviceX) << c.name;
    EXPECT_DOUBLE_EQ(p.y, c.deviceY) << c.name;
  }
}

TEST(MetafileTest, WmfMappingRecordsReachTheCommands) {
  WmfBuilder wmf;
  wmf.Words(kWmfSetMapMode, {7});                                              // MM_ISOTROPIC
  wmf.Words(kWmfSetWindowOrg, {-5, -10}).Words(kWmfSetWindowExt, {100, 200});  // y, x
  wmf.Words(kWmfSetViewportOrg, {3, 4}).Words(kWmfSetViewportExt, {50, 60});
  wmf.Words(kWmfRectangle, {1, 1, 0, 0});
  // Changes the mode after the first rectangle. That rectangle must still report isotropic, which
  // shows that a command holds the mapping as it was when drawn, not the final one.
  wmf.Words(kWmfSetMapMode, {8});
  wmf.Words(kWmfRectangle, {1, 1, 0, 0});
  const auto d = Parse(wmf.Build());
  ASSERT_TRUE(d);
  ASSERT_EQ(d->commands.size(), 2u);
  const vcl::MetafileMapping& m = d->commands[0].mapping;
  EXPECT_EQ(m.mode, MetafileMapMode::kIsotropic);
  EXPECT_EQ(m.windowOrg, (MetafilePoint{-10, -5}));
  EXPECT_EQ(m.windowExt, (MetafilePoint{200, 100}));
  EXPECT_EQ(m.viewportOrg, (MetafilePoint{4, 3}));
  EXPECT_EQ(m.viewportExt, (MetafilePoint{60, 50}));
  EXPECT_EQ(d->commands[1].mapping.mode, MetafileMapMode::kAnisotropic);
}

TEST(MetafileTest, EmfDrawing) {
  EmfBuilder emf;
  // In EMF the record itself names the handle to fill, here 1 and then 2, instead of taking the
  // lowest free slot. Colours are a single COLORREF dword: 0x0000FF is red and 0xFF0000 is blue.
  emf.Dwords(kEmfCreateBrush, {1, 0, 0x0000FF, 0}).Dwords(kEmfSelectObject, {1});
  emf.Dwords(kEmfCreatePen, {2, 0, 2, 0, 0xFF0000}).Dwords(kEmfSelectObject, {2});
  emf.Dwords(kEmfRectangle, {24, 24, 72, 72});
  // The high bit marks a stock object, which needs no create record and no slot in the table. The
  // cast is there because the value does not fit a signed 32-bit integer.
  emf.Dwords(kEmfSelectObject, {static_cast<std::int32_t>(0x80000005u)});  // NULL_BRUSH
  emf.Dwords(kEmfEllipse, {1, 2, 3, 4});
  LeBytes poly16;
  // Four dwords of bounds and a 32-bit count, then 16-bit coordinates. The -5 checks that they are
  // widened with their sign.
  poly16.I32(0).I32(0).I32(0).I32(0).U32(3).I16(1).I16(2).I16(3).I16(4).I16(-5).I16(6);
  emf.Record(kEmfPolygon16, poly16.Bytes());
  emf.Record(kEmfPolyline16, poly16.Bytes());
  // After the bounds come the number of figures (2), the total number of points (3), the count of
  // each figure (2 and 1) and the points.
  emf.Dwords(kEmfPolyPolygon, {0, 0, 0, 0, 2, 3, 2, 1, 7, 8, 9, 10, 11, 12});
  emf.Dwords(kEmfDeleteObject, {1});
  emf.Dwords(kEmfSetMapMode, {8});
  emf.Dwords(kEmfSetWindowOrgEx, {1, 2}).Dwords(kEmfSetWindowExtEx, {10, 20});
  emf.Dwords(kEmfSetViewportOrgEx, {3, 4}).Dwords(kEmfSetViewportExtEx, {30, 40});
  // A polygon of a single point, drawn only so that a command carries the mapping set above.
  emf.Dwords(kEmfPolygon, {0, 0, 0, 0, 1, 5, 6});
  emf.Dwords(12345, {1, 2, 3});  // unknown: skipped
  const auto d = Parse(emf.Build());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->kind, vcl::MetafileKind::kEmf);
  // The frame is in hundredths of a millimetre: 2540 is 25.4 mm, and 25.4 * 960 / 254 gives the 96
  // expected below. The bounds stop at 95 because they include their last pixel.
  EXPECT_EQ(d->frame, (MetafileRect{0, 0, 2540, 2540}));
  EXPECT_EQ(d->bounds, (MetafileRect{0, 0, 95, 95}));
  // The frame in device units: 1 inch at 960 pixels for 254 mm.
  EXPECT_DOUBLE_EQ(d->sourceLeft, 0);
  EXPECT_DOUBLE_EQ(d->sourceRight, 96);
  EXPECT_DOUBLE_EQ(d->sourceBottom, 96);
  ASSERT_EQ(d->commands.size(), 6u);
  const auto& c = d->commands;
  EXPECT_EQ(c[0].kind, MetafileCommandKind::kRectangle);
  EXPECT_EQ(c[0].rect, (MetafileRect{24, 24, 72, 72}));
  EXPECT_EQ(c[0].brush, (vcl::MetafileBrush{true, kRed}));
  EXPECT_EQ(c[0].pen, (vcl::MetafilePen{true, kBlue, 2}));
  EXPECT_EQ(c[1].kind, MetafileCommandKind::kEllipse);
  EXPECT_FALSE(c[1].brush.visible);
  EXPECT_EQ(c[2].kind, MetafileCommandKind::kPolygon);
  EXPECT_EQ(c[2].points, (std::vector<MetafilePoint>{{1, 2}, {3, 4}, {-5, 6}}));
  EXPECT_EQ(c[3].kind, MetafileCommandKind::kPolyline);
  EXPECT_EQ(c[4].figureSizes, (std::vector<std::uint32_t>{2, 1}));
  EXPECT_EQ(c[4].points, (std::vector<MetafilePoint>{{7, 8}, {9, 10}, {11, 12}}));
  const vcl::MetafileMapping& m = c[5].mapping;
  EXPECT_EQ(m.mode, MetafileMapMode::kAnisotropic);
  EXPECT_EQ(m.windowOrg, (MetafilePoint{1, 2}));
  EXPECT_EQ(m.windowExt, (MetafilePoint{10, 20}));
  EXPECT_EQ(m.viewportOrg, (MetafilePoint{3, 4}));
  EXPECT_EQ(m.viewportExt, (MetafilePoint{30, 40}));
  EXPECT_DOUBLE_EQ(m.deviceUnitsPerMmX, 960.0 / 254);
}

TEST(MetafileTest, EmfUtf16TextBecomesCodePage932) {
  EmfBuilder emf;
  LeBytes rec;
  rec.I32(0).I32(0).I32(0).I32(0).U32(1).U32(0).U32(0);  // bounds, mode, scales
  // The text offset counts from the start of the record: 8 bytes of type and size plus 68 bytes of
  // fixed fields (28 + 20 + 20 from these three lines) make 76.
  rec.I32(11).I32(22).U32(4).U32(8 + 68).U32(0);         // reference, chars, offset, options
  rec.I32(0).I32(0).I32(0).I32(0).U32(0);                // rectangle, dx offset
  rec.U16(0x3042).U16('A').U16(0x0E01).U16(0x4E9C);      // あ, A, a Thai letter, 亜
  emf.Record(kEmfExtTextOutW, rec.Bytes());
  const auto d = Parse(emf.Build());
  ASSERT_TRUE(d);
  ASSERT_EQ(d->commands.size(), 1u);
  EXPECT_EQ(d->commands[0].kind, MetafileCommandKind::kText);
  // Four UTF-16 units become six bytes: two for each Japanese character, one for A, and a question
  // mark for the Thai letter, which code page 932 cannot express.
  EXPECT_EQ(d->commands[0].text, std::string("\x82\xA0"
                                             "A?\x88\x9F"));
  EXPECT_EQ(d->commands[0].points, (std::vector<MetafilePoint>{{11, 22}}));
}

TEST(MetafileTest, EmfStretchDiBits) {
  const MetafileBytes dib = Dib2x2();
  const std::uint32_t headerSize = 40;
  LeBytes rec;
  rec.I32(0).I32(0).I32(0).I32(0);                // bounds
  rec.I32(5).I32(6).I32(0).I32(0).I32(2).I32(2);  // dest x, y, source x, y, width, height
  // The fixed fields take 72 bytes after the 8 of type and size, so the DIB header starts at 80
  // and its pixels at 80 + 40 = 120. Header and pixels are located separately, each by an offset
  // and a size.
  rec.U32(8 + 72).U32(headerSize).U32(8 + 72 + headerSize);
  rec.U32(static_cast<std::uint32_t>(dib.size() - headerSize));
  rec.U32(0).U32(0x00CC0020).I32(30).I32(40);  // usage, raster operation, dest size
  rec.Raw(dib);
  EmfBuilder emf;
  emf.Record(kEmfStretchDiBits, rec.Bytes());
  const auto d = Parse(emf.Build());
  ASSERT_TRUE(d);
  ASSERT_EQ(d->commands.size(), 1u);
  const auto& c = d->commands[0];
  EXPECT_EQ(c.kind, MetafileCommandKind::kBitmap);
  // Position plus size again: 5 + 30 = 35 and 6 + 40 = 46.
  EXPECT_EQ(c.rect, (MetafileRect{5, 6, 35, 46}));
  ASSERT_EQ(c.bitmap.Width(), 2);
  EXPECT_EQ(PixelOf(c.bitmap, 0, 0), 0xFF0000u);
  EXPECT_EQ(PixelOf(c.bitmap, 1, 1), 0x00FF00u);
}

struct BrokenCase {
  const char* name;
  MetafileBytes bytes;
};

// Takes its copy by value, so the caller's file stays whole for the next cut. The size must not
// exceed the file's, because resize would then append zeros instead of cutting.
MetafileBytes Cut(MetafileBytes b, std::size_t size) {
  b.resize(size);
  return b;
}

// Every case must be refused as a whole. Where a bad record is followed by a good rectangle, the
// rectangle is there so that the file cannot fail merely for having nothing to draw.
TEST(MetafileTest, BrokenFilesFail) {
  WmfBuilder rect;
  rect.Words(kWmfRectangle, {10, 10, 0, 0});
  const MetafileBytes wmf = rect.Build();
  EmfBuilder emfRect;
  emfRect.Dwords(kEmfRectangle, {0, 0, 10, 10});
  const MetafileBytes emf = emfRect.Build();

  WmfBuilder zeroSize, hugeSize, hugeCount, negativeCount, hugePolyPolygon, selectBad, selectEmpty,
      deleteEmpty, tableFull, shortRecord, textBeyond;
  // A size of 0 would never move a reader on to the next record.
  zeroSize.RawRecord(0, kWmfRectangle, {}).Words(kWmfRectangle, {10, 10, 0, 0});
  // WMF sizes count 16-bit words, so turning this one into bytes overflows 32 bits.
  hugeSize.RawRecord(0xFFFFFFFFu, kWmfRectangle, {10, 0, 10, 0, 0, 0, 0, 0});
  hugeCount.Words(kWmfPolygon, {0x7FFF, 1, 2, 3, 4});
  negativeCount.Words(kWmfPolyline, {-2, 1, 2, 3, 4});
  // Each count fits in 16 bits, but together they claim 131070 points where the record holds one.
  hugePolyPolygon.Words(kWmfPolyPolygon, {2, 0xFFFF, 0xFFFF, 1, 2});
  // Built with 8 slots, numbered 0 to 7, so 8 is the first index past the end.
  selectBad.Words(kWmfSelectObject, {8}).Words(kWmfRectangle, {10, 10, 0, 0});
  selectEmpty.Words(kWmfSelectObject, {0}).Words(kWmfRectangle, {10, 10, 0, 0});
  deleteEmpty.Words(kWmfDeleteObject, {3}).Words(kWmfRectangle, {10, 10, 0, 0});
  // Nine creates for a table of 8 slots: the ninth finds no room.
  for (int i = 0; i < 9; ++i) tableFull.Words(kWmfCreateBrush, {0, 0, 0, 0});
  tableFull.Words(kWmfRectangle, {10, 10, 0, 0});
  shortRecord.Words(kWmfRectangle, {10, 10, 0});
  textBeyond.Words(kWmfTextOut, {200, 0x4141, 1, 2});

  WmfBuilder noDrawing;
  noDrawing.Words(kWmfSetWindowExt, {10, 10});

  EmfBuilder emfZero, emfHuge, emfOdd, emfHugeCount, emfPolyCounts, emfSelectBad, emfCreateZero,
      emfTextBeyond, emfDibBeyond;
  emfZero.RawRecord(kEmfRectangle, 0, {});
  // A multiple of 4, so the alignment rule does not catch it. Added to a 32-bit offset it wraps to
  // 16 bytes before the record.
  emfHuge.RawRecord(kEmfRectangle, 0xFFFFFFF0u, {0, 0, 0, 0});
  // 8 + 18 = 26 bytes are really present, so the alignment is all that is wrong with this record.
  emfOdd.RawRecord(kEmfRectangle, 26, MetafileBytes(18, 0));
  emfHugeCount.Dwords(kEmfPolygon, {0, 0, 0, 0, 0x7FFFFFFF, 1, 2});
  // The counts -1 and 3 add up to the stated total of 2, also when summed as unsigned 32-bit
  // values that wrap. Comparing the sum alone would therefore let the record through.
  emfPolyCounts.Dwords(kEmfPolyPolygon, {0, 0, 0, 0, 2, 2, -1, 3, 1, 2, 3, 4});
  emfSelectBad.Dwords(kEmfSelectObject, {8}).Dwords(kEmfRectangle, {0, 0, 10, 10});
  emfCreateZero.Dwords(kEmfCreateBrush, {0, 0, 0, 0}).Dwords(kEmfRectangle, {0, 0, 10, 10});
  {
    LeBytes rec;
    rec.I32(0).I32(0).I32(0).I32(0).U32(1).U32(0).U32(0);
    // The offset 76 is exactly the end of the record, so no text is present. At two bytes each,
    // 0x40000000 characters take 0x80000000 bytes, which is negative as a signed 32-bit number.
    rec.I32(0).I32(0).U32(0x40000000).U32(76).U32(0).I32(0).I32(0).I32(0).I32(0).U32(0);
    emfTextBeyond.Record(kEmfExtTextOutW, rec.Bytes());
    LeBytes dib;
    dib.I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(1).I32(1);
    // Both ranges lie past the 80-byte record. For the pixels, 0xFFFFFFF0 + 64 wraps to 48 in 32
    // bits, which would look as if it were inside.
    dib.U32(80).U32(40).U32(0xFFFFFFF0u).U32(64).U32(0).U32(0).I32(1).I32(1);
    emfDibBeyond.Record(kEmfStretchDiBits, dib.Bytes());
  }
  testing_support::EmfHeader badSignature;
  // One bit away from the real signature, 0x464D4520.
  badSignature.signature = 0x464D4521u;
  EmfBuilder emfBadSignature(badSignature);
  emfBadSignature.Dwords(kEmfRectangle, {0, 0, 10, 10});
  testing_support::EmfHeader noArea;
  // Frame and bounds must both be empty for this case. The bounds include their edges, so equal
  // edges would still be one pixel wide; the right edge has to lie below the left.
  noArea.frame[2] = 0;
  noArea.bounds[0] = 5;
  noArea.bounds[2] = 4;
  EmfBuilder emfNoArea(noArea);
  emfNoArea.Dwords(kEmfRectangle, {0, 0, 10, 10});

  WmfBuilder flatBox;
  flatBox.Words(kWmfRectangle, {10, 10, 0, 0});

  // The closing record takes 6 bytes in a WMF and 20 in an EMF, so the cuts of 8 and 22 remove it
  // and two bytes of the rectangle. Removing just the closing record of the WMF would leave a file
  // that parses. The cut at 18 + 2 keeps the WMF header and half of the first record's 4-byte
  // size.
  const BrokenCase cases[] = {
      {"empty", {}},
      {"not a metafile", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"WMF header only, cut", Cut(wmf, 10)},
      {"WMF cut inside a record", Cut(wmf, wmf.size() - 8)},
      {"WMF cut inside a record size", Cut(wmf, 18 + 2)},
      {"WMF record of size 0", zeroSize.Build()},
      {"WMF record larger than the file", hugeSize.Build()},
      {"WMF point count beyond the record", hugeCount.Build()},
      {"WMF negative point count", negativeCount.Build()},
      {"WMF polypolygon counts beyond the record", hugePolyPolygon.Build()},
      {"WMF select outside the table", selectBad.Build(8)},
      {"WMF select of an empty slot", selectEmpty.Build(8)},
      {"WMF delete of an empty slot", deleteEmpty.Build(8)},
      {"WMF object table full", tableFull.Build(8)},
      {"WMF record too short for its fields", shortRecord.Build()},
      {"WMF text beyond the record", textBeyond.Build()},
      {"WMF with nothing to draw", noDrawing.Build()},
      {"placeable WMF with an empty box", flatBox.BuildPlaceable(0, 0, 0, 10, 1440)},
      {"placeable WMF with 0 units per inch", flatBox.BuildPlaceable(0, 0, 10, 10, 0)},
      {"EMF cut inside a record", Cut(emf, emf.size() - 22)},
      {"EMF cut inside the header", Cut(emf, 60)},
      {"EMF record of size 0", emfZero.Build()},
      {"EMF record larger than the file", emfHuge.Build()},
      {"EMF record size not a multiple of 4", emfOdd.Build()},
      {"EMF point count beyond the record", emfHugeCount.Build()},
      {"EMF polypolygon counts not adding up", emfPolyCounts.Build()},
      {"EMF select outside the table", emfSelectBad.Build()},
      {"EMF create into handle 0", emfCreateZero.Build()},
      {"EMF text beyond the record", emfTextBeyond.Build()},
      {"EMF bitmap beyond the record", emfDibBeyond.Build()},
      {"EMF without its signature", emfBadSignature.Build()},
      {"EMF without frame or bounds", emfNoArea.Build()},
  };
  for (const BrokenCase& c : cases) {
    EXPECT_FALSE(Parse(c.bytes)) << c.name;
  }
  // The good files the broken ones were cut from do parse.
  EXPECT_TRUE(Parse(wmf));
  EXPECT_TRUE(Parse(emf));
  // The same drawing with a proper box and resolution parses, so the two flatBox cases fail
  // because of their placeable header.
  EXPECT_TRUE(Parse(flatBox.BuildPlaceable(0, 0, 10, 10, 1440)));
}

// The limit is inclusive: five commands pass with a maximum of 5. With 4 the file is refused, not
// shortened to the first four.
TEST(MetafileTest, TooManyCommandsFail) {
  WmfBuilder wmf;
  for (int i = 0; i < 5; ++i) wmf.Words(kWmfRectangle, {10, 10, 0, 0});
  vcl::MetafileLimits limits;
  limits.maxCommands = 4;
  EXPECT_FALSE(Parse(wmf.Build(), limits));
  limits.maxCommands = 5;
  EXPECT_TRUE(Parse(wmf.Build(), limits));
}

TEST(MetafileTest, EveryCutOfAGoodFileEndsWithoutCrashing) {
  WmfBuilder wmf;
  RedBrushBluePen(wmf);
  wmf.Words(kWmfPolygon, {3, 10, 20, 30, 40, 50, 5}).Words(kWmfRectangle, {10, 10, 0, 0});
  const MetafileBytes file = wmf.BuildPlaceable(0, 0, 100, 100, 96);
  // A cut at a record boundary still draws what came before it; any other cut fails.
  std::size_t parsed = 0;
  // Runs from the empty file to the full one. Cuts after the header, the creates or the selects
  // also fall on record boundaries, but they fail because nothing has been drawn yet.
  for (std::size_t n = 0; n <= file.size(); ++n) {
    if (Parse(Cut(file, n))) ++parsed;
  }
  EXPECT_EQ(parsed, 3u);  // after the polygon, after the rectangle, and with the EOF record
}

}  // namespace
