#pragma once
// Page files of 24-bit pages of a whole board, as the text editor writes them, for the preview
// benchmarks.
#include <QByteArray>
#include <QImage>

#include <vector>

#include "render/BoardPixelBuffer.h"
#include "render/TextDataFile.h"

namespace benchpages {

// One page a board width, in order; every page is the board's size.
inline QByteArray BoardPageFile(const std::vector<QImage>& pages, int modulesWide, int modulesHigh) {
  render::TTextLayoutRecord record;
  record.WidthMultiple = static_cast<quint8>(pages.size());
  record.BoardWidth = modulesWide;
  record.BoardHeight = modulesHigh;
  record.ColorDepth = 24;
  const render::TTextPagePlan plan = render::PlanTextPages(record);
  record.DataSize = plan.DataSize;
  QByteArray bytes = plan.Parts.at(0).Header.Serialize() + record.Serialize();
  for (const QImage& page : pages) bytes += render::EncodeBoardFrame(page, 0, 0, page.width(), page.height(), 24);
  return bytes;
}

}  // namespace benchpages
