// Which characters of a view's new text, a piece at a time, the view has not measured yet
// (TMemoGlyphReach), found on any thread: measuring just those of each piece, in turn,
// does what measuring each whole piece would.
#pragma once

#include <QString>
#include <QStringView>

#include "vcl/qt/text/TMemoGlyphReach.h"

namespace vcl {

class TMemoGlyphNewcomers {
 public:
  // What reach had measured when the text started.
  explicit TMemoGlyphNewcomers(const TMemoGlyphReach& reach) : seen_(reach.MeasuredUnits()) {}

  // Sets out to the characters of piece that neither the view nor an earlier piece had;
  // the whole piece when it holds a half of a surrogate pair, which the view measures as
  // it finds it there.
  void Find(QStringView piece, QString& out);

 private:
  TMemoGlyphReach::UnitSet seen_;
};

}  // namespace vcl
