// Writes a few small WMF and EMF files into a folder, as seeds for the metafile parser's
// fuzz target: every record kind the parser draws or keeps, in a placeable and a plain
// WMF and an EMF.
//
// Usage: veldrin_metafile_seeds FOLDER
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/MetafileBuilder.h"

namespace {

using testing_support::EmfBuilder;
using testing_support::LeBytes;
using testing_support::MetafileBytes;
using testing_support::WmfBuilder;

// A 2 x 2 24-bit DIB (40-byte header, bottom-up) and a 2 x 1 8-bit one with two colours.
MetafileBytes Dib(bool paletted) {
  LeBytes d;
  d.U32(40).I32(2).I32(paletted ? 1 : 2).U16(1).U16(paletted ? 8 : 24).U32(0).U32(0);
  d.I32(0).I32(0).U32(paletted ? 2 : 0).U32(0);
  if (paletted) {
    // Colour table entries lie as blue, green, red, zero: 0x00FF0000 is written 00 00 FF 00, which
    // is red. The two index bytes are padded to a four-byte row.
    d.U32(0x00FF0000).U32(0x000000FF).U8(0).U8(1).U16(0);
  } else {
    // Each row is six pixel bytes, FF 00 FF and 00 FF 00, padded to eight.
    for (int i = 0; i < 2; ++i) d.U32(0x00FF00FF).U16(0x00FF).U16(0);
  }
  return d.Bytes();
}

// WMF parameters run in reverse of the call's, so y comes before x and a rectangle is bottom,
// right, top, left. A created object takes the lowest free slot, so brush, pen and font are 0, 1
// and 2; creating them in another order would change what the selects pick.
MetafileBytes Wmf(bool placeable) {
  WmfBuilder w;
  w.Words(0x0103, {8});                                      // SetMapMode anisotropic
  w.Words(0x020B, {0, 0}).Words(0x020C, {1000, 1000});       // window org, ext
  w.Words(0x02FC, {0, 0x00FF, 0, 0}).Words(0x012D, {0});     // red brush
  w.Words(0x02FA, {0, 3, 0, 0, 0x00FF}).Words(0x012D, {1});  // blue pen
  w.Words(0x001E, {});                                       // SaveDC
  w.Words(0x041B, {750, 750, 250, 250});                     // Rectangle
  w.Words(0x0418, {900, 900, 100, 100});                     // Ellipse
  w.Words(0x0324, {3, 10, 20, 300, 40, 50, 500});            // Polygon
  w.Words(0x0325, {2, 0, 0, 999, 999});                      // Polyline
  // Two polygons of three points: the count, both sizes, then the points, which keep x before y.
  w.Words(0x0538, {2, 3, 3, 0, 0, 9, 0, 0, 9, 5, 5, 8, 5, 5, 8});
  w.Words(0x0214, {1, 1}).Words(0x0213, {500, 500});  // MoveTo, LineTo
  w.Words(0x0127, {-1});                              // RestoreDC
  w.Words(0x0106, {2}).Words(0x0209, {0, 0x0080});    // fill mode, text colour
  LeBytes font;
  font.I16(-40).I16(0).I16(0).I16(0).I16(700).U32(0x80000000).U32(0).Raw(std::string("Font"));
  w.Record(0x02FB, font.Bytes()).Words(0x012D, {2});
  LeBytes text;
  // The literal is split because A is a hex digit and would join the escape before it. The zero
  // byte pads the three text bytes to a whole word before y and x.
  text.I16(3)
      .Raw(std::string("\x82\xA0"
                       "A"))
      .U8(0)
      .I16(100)
      .I16(100);
  w.Record(0x0521, text.Bytes());
  LeBytes ext;
  // The four rectangle words after the options are present only because the options, 6, are not
  // zero.
  ext.I16(200).I16(200).I16(2).U16(6).I16(0).I16(0).I16(9).I16(9).Raw(std::string("OK"));
  w.Record(0x0A32, ext.Bytes());
  w.Words(0x012E, {24}).Words(0x01F0, {2});  // SetTextAlign, DeleteObject
  for (const bool paletted : {false, true}) {
    LeBytes blt;
    blt.U32(0x00CC0020).U16(0).I16(2).I16(2).I16(0).I16(0).I16(100).I16(100).I16(0).I16(0);
    blt.Raw(Dib(paletted));
    w.Record(0x0F43, blt.Bytes());
  }
  // The last rectangle is drawn under another map mode and a viewport, after the shapes above used
  // the first mapping.
  w.Words(0x0103, {7}).Words(0x020D, {5, 5}).Words(0x020E, {500, 300});
  w.Words(0x041B, {10, 10, 0, 0});
  return placeable ? w.BuildPlaceable(0, 0, 1000, 1000, 1440, 4) : w.Build(4);
}

// Unlike in a WMF, parameters are in call order, x before y, and each created object states its
// own handle, from 1 up, as 0 is reserved.
MetafileBytes Emf() {
  EmfBuilder e;
  e.Dwords(39, {1, 0, 0x0000FF, 0}).Dwords(37, {1});       // brush
  e.Dwords(38, {2, 0, 2, 0, 0xFF0000}).Dwords(37, {2});    // pen
  e.Dwords(37, {static_cast<std::int32_t>(0x80000005u)});  // NULL_BRUSH
  e.Dwords(33, {}).Dwords(43, {10, 10, 50, 50}).Dwords(34, {-1});
  e.Dwords(42, {20, 20, 80, 60});
  e.Dwords(3, {0, 0, 0, 0, 3, 1, 1, 90, 1, 45, 90});
  e.Dwords(4, {0, 0, 0, 0, 2, 0, 0, 95, 95});
  LeBytes p16;
  p16.I32(0).I32(0).I32(0).I32(0).U32(3).I16(1).I16(2).I16(30).I16(40).I16(50).I16(6);
  // The 16-bit polygon and polyline records share one body: bounds, point count, points.
  e.Record(86, p16.Bytes()).Record(87, p16.Bytes());
  e.Dwords(8, {0, 0, 0, 0, 2, 5, 3, 2, 0, 0, 9, 0, 0, 9, 5, 5, 7, 7});
  LeBytes pp16;
  // One figure, two points in total, then that figure's own size of two.
  pp16.I32(0).I32(0).I32(0).I32(0).U32(1).U32(2).U32(2).I16(0).I16(0).I16(9).I16(9);
  e.Record(90, pp16.Bytes()).Record(91, pp16.Bytes());
  e.Dwords(27, {5, 5}).Dwords(54, {60, 70});
  e.Dwords(24, {0x008000}).Dwords(22, {24}).Dwords(19, {2});
  LeBytes font;
  font.I32(-20).I32(0).I32(0).I32(0).I32(400).U32(0).U32(0);
  e.Record(82, [&] {
    LeBytes f;
    f.U32(3).Raw(font.Bytes());
    return f.Bytes();
  }());
  e.Dwords(37, {3});
  LeBytes text;
  text.I32(0).I32(0).I32(0).I32(0).U32(1).U32(0).U32(0);
  // The string offset counts from the record's start: 8 bytes of type and size plus the 68 written
  // before the characters make 76.
  text.I32(11).I32(22).U32(3).U32(76).U32(0).I32(0).I32(0).I32(0).I32(0).U32(0);
  text.U16(0x3042).U16('A').U16(0x4E9C);
  e.Record(84, text.Bytes());
  const MetafileBytes dib = Dib(false);
  LeBytes blt;
  blt.I32(0).I32(0).I32(0).I32(0).I32(5).I32(6).I32(0).I32(0).I32(2).I32(2);
  // Offsets again include the 8-byte record head: the fields end at 80, where the 40-byte DIB
  // header starts, so the pixels start at 120 and take 56 - 40 = 16 bytes.
  blt.U32(80).U32(40).U32(120).U32(static_cast<std::uint32_t>(dib.size() - 40));
  blt.U32(0).U32(0x00CC0020).I32(30).I32(40).Raw(dib);
  e.Record(81, blt.Bytes());
  e.Dwords(17, {8}).Dwords(10, {0, 0}).Dwords(9, {100, 100});
  e.Dwords(12, {0, 0}).Dwords(11, {96, 96}).Dwords(43, {0, 0, 10, 10});
  // In this metric mode y grows upwards, so the rectangle reaches down to -100.
  e.Dwords(17, {2}).Dwords(43, {0, 0, 100, -100});
  e.Dwords(40, {1});
  return e.Build();
}

bool Write(const std::string& path, const MetafileBytes& bytes) {
  // The folder must exist already, as opening a stream does not create it.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  // Stops at the first file that fails; those written before it stay.
  const bool ok = Write(dir + "/placeable.wmf", Wmf(true)) &&
                  Write(dir + "/plain.wmf", Wmf(false)) && Write(dir + "/drawing.emf", Emf());
  if (!ok) {
    std::fprintf(stderr, "%s: cannot write the seeds to %s\n", argv[0], dir.c_str());
    return 1;
  }
  return 0;
}
