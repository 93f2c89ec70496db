#include "generator/Make3DText.h"

#include "vcl/TMemoAppender.h"

namespace generator {

void Make3DText(const vcl::TBitmap& heightMap, std::string_view textSource,
                vcl::TMemoStrings& output) {
  vcl::TMemoAppender appender(output);
  // Two bytes a cell and CR LF a row, as a Japanese text gives.
  const auto width = static_cast<std::size_t>(heightMap.Width());
  appender.Reserve(static_cast<std::size_t>(heightMap.Height()) * (2 * width + 2));
  Make3DTextWith(heightMap, textSource,
                 [&appender](std::string_view bytes) { appender.Append(bytes); });
}

}  // namespace generator
