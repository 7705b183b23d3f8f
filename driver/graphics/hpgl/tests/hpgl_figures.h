#pragma once
// The figures a job's HP-GL/2 plots cut, as the test-side plot reader (hpgl_figures.py, written
// apart from the driver) draws them: closed or not, their extents in plotter units from the
// scaling point P1 and the area they enclose.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/geometry.h"

namespace hpgltest {

struct PlotFigure {
  int plot = 0;
  bool closed = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  int points = 0;
  double area = 0;  // square plotter units
};

struct PlotReading {
  std::vector<PlotFigure> figures;
  int plots = -1;     // -1 when the reader failed
  std::string error;  // the reader's complaint
};

// Runs the reader on the job's bytes.
inline PlotReading ReadPlotFigures(const std::string& job, const char* script) {
  PlotReading r;
  const auto file = std::filesystem::temp_directory_path() / ("hpgl_job_" + std::to_string(::getpid()) + ".bin");
  std::ofstream(file, std::ios::binary).write(job.data(), std::streamsize(job.size()));
  const std::string command = std::string("/usr/bin/python3 '") + script + "' '" + file.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::string out;
  if (pipe) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
  }
  pipe.reset();
  std::filesystem::remove(file);
  std::istringstream lines(out);
  std::string word;
  while (lines >> word) {
    if (word == "figure") {
      PlotFigure f;
      int closed = 0;
      lines >> f.plot >> closed >> f.minX >> f.minY >> f.maxX >> f.maxY >> f.points >> f.area;
      f.closed = closed != 0;
      r.figures.push_back(f);
    } else if (word == "plots") {
      lines >> r.plots;
    } else {
      std::getline(lines, r.error);
      r.error = word + r.error;
    }
  }
  return r;
}

// A closed figure that spans a shape drawn on a portrait page at one plotter unit a pixel (the
// plot's X runs with the page's y, its Y with x), within a unit.
inline void ExpectClosedFigureOf(const PlotFigure& f, const plat::Rect& shape) {
  EXPECT_TRUE(f.closed);
  EXPECT_NEAR(f.minX, shape.top, 1.0);
  EXPECT_NEAR(f.maxX, shape.bottom, 1.0);
  EXPECT_NEAR(f.minY, shape.left, 1.0);
  EXPECT_NEAR(f.maxY, shape.right, 1.0);
}

}  // namespace hpgltest
