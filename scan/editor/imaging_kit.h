#pragma once
// The imaging kit of the scan application: pictures as packed device-independent bitmaps
// (40-byte header, colour table, rows bottom first, resolution in the header) held by handles
// that their owner frees; reading, writing, making, copying, converting and turning pictures,
// and scanning. Built on the platform's picture files, DIBs and SANE.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace scan {

// One picture: a packed DIB.
struct IKImage {
  std::vector<std::uint8_t> packed;
  IKImage();
  explicit IKImage(std::vector<std::uint8_t> bytes);
  ~IKImage();
  IKImage(const IKImage&) = delete;
  IKImage& operator=(const IKImage&) = delete;
  // Pictures alive in the process, so that a test sees what was freed.
  static int LiveCount();
};
using PictureHandle = std::unique_ptr<IKImage>;

// What the kit knows of a picture or a picture file.
struct IKImageInfo {
  std::uint16_t bitsPerPixel = 0;
  std::uint32_t xDpi = 0;  // 0 when unknown
  std::uint32_t yDpi = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t bytesPerRow = 0;  // of the stored rows
  std::uint16_t format = 0;       // file format code: 1 BMP, 2 TIFF, 3 JPEG, 4 PNG, 5 GIF, 8 other
};

// Non-zero when the file is a picture the kit reads; `info` then describes it. A name that is no
// picture file to read (a folder, a pipe, a device, a file past the bound) gives 0 with why in
// `refusal`.
int IKFileType(const std::filesystem::path& path, IKImageInfo* info, std::string* refusal = nullptr);
// 1 with `info` filled; 0 for no picture or a damaged one.
int IKGetImageType(const IKImage* picture, IKImageInfo* info);
// The picture of a file, or none.
PictureHandle IKFileLoad(const std::filesystem::path& path);
// Writes the picture as a BMP file; non-zero when written.
int IKBmpFileSave(const std::filesystem::path& path, const IKImage* picture);
// A new picture of one colour: 1, 4 and 8 bits get a grey table (black first), 24 bits the
// colour itself. None for another depth or a side that is not positive.
PictureHandle IKCreateImage(int width, int height, int bitsPerPixel, std::uint8_t red, std::uint8_t green,
                            std::uint8_t blue);
PictureHandle IKCopyImage(const IKImage* picture);
// The picture at another depth (1, 4, 8 or 24). To 1 bit a pixel is black when its grey
// (0.299 R + 0.587 G + 0.114 B) is below the threshold, else white; the resolution is kept.
PictureHandle IKConvertColor(const IKImage* picture, int targetBits, int threshold);
// Sets the resolution in dots an inch; 0 without a picture.
int IKSetDpi(IKImage* picture, int xDpi, int yDpi);
// The picture turned counter-clockwise by `angle` hundredths of a degree about its centre, on a
// canvas that holds all of it, the corners in the background colour. The kit hands back two
// pictures: the turned one first; the second is always none here. The mode values and the flag
// change nothing in this kit.
struct IKRotationResult {
  PictureHandle turned;
  PictureHandle other;
};
IKRotationResult IKRotation(const IKImage* picture, int angle, int mode1, int mode2, std::uint8_t red,
                            std::uint8_t green, std::uint8_t blue, int flag);
void IKFreeMemory(PictureHandle& picture);

// Scanning. A scanner handle holds the platform's scanner session from start-up to exit.
class IKScanner;
struct IKScannerDeleter {
  void operator()(IKScanner* scanner) const;
};
using ScannerHandle = std::unique_ptr<IKScanner, IKScannerDeleter>;

// None when scanning cannot start (the program runs on without it).
ScannerHandle IKScanInitialize(const std::string& applicationName, const std::string& company,
                               const std::string& productFamily, const std::string& productName);
void IKScanTerminate(ScannerHandle& scanner);
// The scanners found now, for the source selection.
std::vector<std::string> IKScanSources(IKScanner* scanner);
// Chooses the scanner the next scans use (one of IKScanSources); 1 when it is known.
int IKScanSelect(IKScanner* scanner, const std::string& source);
// Non-zero with the name of the scanner that scans when there is one.
int IKScanList(IKScanner* scanner, std::string* name);

// The settings record of a scan: 128 bytes, little-endian; the kit reads the resolution at
// offsets 20 (x) and 24 (y) and the bits per pixel at 36 (24: colour, 8: grey).
using IKScanSettings = std::array<std::uint8_t, 128>;
// The scan application's record: 400 x 400 dpi, 24 bits, gamma 2.2.
IKScanSettings IKDefaultScanSettings();
// Called with the scanned picture (the kit frees it afterwards) and status 0, or with none and
// a status: 1 the scanner gave no picture, 2 it gave a 32-bit picture. Returns 0.
using IKScanCallback = std::function<int(const IKImage* picture, int status, int value1, int value2)>;
// Scans one page and hands it to the callback; 1 when a picture was handed over.
int IKScanExec(IKScanner* scanner, const IKScanSettings& settings, const IKScanCallback& callback);

}  // namespace scan
