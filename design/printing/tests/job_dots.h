#pragma once
// A print job as the tests read it back and the dots it should hold: the job taken apart (the
// PJL settings of its header, its PCL raster pages), the printable page of a printer with a
// job's settings, and the document drawn on a page of the printer's dots for comparison.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "driver/graphics/pcl/tests/pcl_raster_reader.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/barcode/tests/symbol_reader.h"
#include "platform/ddi/printer_dc.h"

struct ReceivedJob {
  std::map<std::string, std::string> pjl;
  std::string pcl;
  std::vector<pcltest::RasterPage> pages;
};

// Job record (128 bytes), the PJL header, the pages, the closing UEL.
inline ReceivedJob Decode(const std::vector<std::uint8_t>& bytes) {
  ReceivedJob job;
  const std::string stream(bytes.begin(), bytes.end());
  const std::string uel = "\33%-12345X";
  if (stream.size() < 128 + uel.size() || stream.compare(128, uel.size(), uel) != 0) {
    ADD_FAILURE() << "no job header";
    return job;
  }
  std::size_t at = 128 + uel.size();
  const std::size_t pages = stream.find("@PJL ENTER LANGUAGE=PCL\n", at);
  const std::size_t end = stream.rfind(uel);
  if (pages == std::string::npos || end < pages) {
    ADD_FAILURE() << "no pages";
    return job;
  }
  while (at < pages) {
    const std::size_t eol = stream.find('\n', at);
    const std::string line = stream.substr(at, eol - at);
    const std::size_t eq = line.find('=');
    if (line.starts_with("@PJL SET ") && eq != std::string::npos) job.pjl[line.substr(9, eq - 9)] = line.substr(eq + 1);
    at = eol + 1;
  }
  job.pcl = stream.substr(pages, end - pages);
  job.pages = pcltest::ReadRasterPages(job.pcl);
  return job;
}

// The printable page of a printer with a job's settings: its dots, and the label page in 1/10 mm
// that a job maps onto it.
struct PrintablePage {
  int horzres = 0, vertres = 0;
  int widthTenths = 0, lengthTenths = 0;
  // Where a position on the label page lands, in dots.
  int X(int tenths) const { return int(std::lround(double(tenths) * horzres / widthTenths)); }
  int Y(int tenths) const { return int(std::lround(double(tenths) * vertres / lengthTenths)); }
};

inline PrintablePage Printable(const std::u16string& printer, const std::vector<std::uint8_t>& devmode) {
  auto dc = plat::PrinterDc::Create(printer, devmode);
  if (!dc) {
    ADD_FAILURE() << "no printer device context";
    return {};
  }
  return {dc->dc().GetDeviceCaps(plat::HORZRES), dc->dc().GetDeviceCaps(plat::VERTRES),
          dc->dc().GetDeviceCaps(plat::HORZSIZE) * 10, dc->dc().GetDeviceCaps(plat::VERTSIZE) * 10};
}

// The document's page made the printable page, its length down the page as the job settings
// describe it.
inline void FitPage(CTavikDoc& doc, const PrintablePage& page) {
  doc.m_orientation = 1;
  doc.m_pageWidth = page.widthTenths;
  doc.m_pageLength = page.lengthTenths;
}

// The dots the document draws on a page of `width` x `height` printer dots, its label page
// spread over the printable page; `asPrinter` draws as on a printer (barcodes, for one, draw
// otherwise on screen). The dots are its black pixels, or with `anyInk` every pixel not white (a
// one-ribbon printer prints every ink colour).
inline std::vector<std::vector<bool>> ReferenceDots(CTavikDoc& doc, int width, int height, const PrintablePage& page,
                                                    bool asPrinter = false, bool anyInk = false) {
  // The document draws only under a main window: the program's, else one for the drawing.
  CDocumentFrame window;
  CDocumentFrame* const program = CTavikDoc::GetMainFrame();
  if (program == nullptr) CTavikDoc::SetMainFrame(&window);
  const plat::Bitmap picture = plat::Bitmap::Create(std::max(width, 1), std::max(height, 1), 32);
  plat::Dc dc = plat::Dc::CreateOnBitmap(picture, 400);
  if (asPrinter) {
    plat::DeviceCaps caps = dc.Caps();
    caps.technology = plat::DT_RASPRINTER;
    dc.SetDeviceCaps(caps);
  }
  dc.FillSolidRect(plat::Rect{0, 0, width, height}, RGB(255, 255, 255));
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowExt(page.widthTenths, page.lengthTenths);
  dc.SetViewportExt(page.horzres, page.vertres);
  if (asPrinter) doc.BuildPrintList();
  doc.Draw(dc, nullptr, 100);
  if (asPrinter) doc.ClearPrintList();
  CTavikDoc::SetMainFrame(program);
  // The whole picture read at once, a pixel for each dot.
  const std::uint32_t* pixel = picture.Pixels();
  const std::uint32_t white = plat::ToPixel(RGB(255, 255, 255)), black = plat::ToPixel(RGB(0, 0, 0));
  std::vector<std::vector<bool>> dots(std::size_t(height), std::vector<bool>(std::size_t(width), false));
  for (int y = 0; y < height; ++y, pixel += picture.Width())
    for (int x = 0; x < width; ++x) dots[std::size_t(y)][std::size_t(x)] = anyInk ? pixel[x] != white : pixel[x] == black;
  return dots;
}

inline bool Dot(const std::vector<std::uint8_t>& row, int x) {
  return x >= 0 && std::size_t(x / 8) < row.size() && (row[std::size_t(x / 8)] & (0x80 >> (x % 8)));
}

// The job's first page as a grey image, one pixel a dot, as wide as the job says (PRINTWIDTH).
inline barcode_test::GrayImage PrintedImage(const ReceivedJob& job) {
  barcode_test::GrayImage img;
  img.width = std::stoi(job.pjl.at("PRINTWIDTH"));
  img.height = int(job.pages.at(0).rows.size());
  img.pixels.assign(std::size_t(img.width) * std::size_t(img.height), 255);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (Dot(job.pages[0].rows[std::size_t(y)], x)) img.pixels[std::size_t(y) * std::size_t(img.width) + std::size_t(x)] = 0;
  return img;
}

// A one-page job's dots beside the document's drawing of them on a page of the job's width
// (PRINTWIDTH) and rows: the page's size in dots, the drawn dots, and how many dots were printed,
// drawn and not alike. `each` sees every dot (x, y, printed, drawn), row by row.
struct DotComparison {
  int width = 0, height = 0;
  std::vector<std::vector<bool>> reference;
  std::size_t printed = 0, drawn = 0, differ = 0;
};

inline DotComparison CompareWithDrawing(const ReceivedJob& job, CTavikDoc& doc, const PrintablePage& page,
                                        bool anyInk = false,
                                        const std::function<void(int, int, bool, bool)>& each = nullptr) {
  DotComparison c;
  if (job.pages.size() != 1u || !job.pjl.contains("PRINTWIDTH")) {
    ADD_FAILURE() << job.pages.size() << " pages, not one page of a known width";
    return c;
  }
  const auto& rows = job.pages[0].rows;
  c.width = std::stoi(job.pjl.at("PRINTWIDTH"));
  c.height = int(rows.size());
  c.reference = ReferenceDots(doc, c.width, c.height, page, false, anyInk);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const bool want = c.reference[std::size_t(y)][std::size_t(x)], got = Dot(rows[std::size_t(y)], x);
      c.printed += got;
      c.drawn += want;
      c.differ += got != want;
      if (each) each(x, y, got, want);
    }
  return c;
}
