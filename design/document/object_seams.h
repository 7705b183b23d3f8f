#pragma once
// What the group and the document's filters ask of object classes that other subsystems build
// (texts, barcodes, tables, cut frames, symbols). Each subsystem fills its entries when it
// arrives; an empty entry answers as an object without that property would.

#include <functional>

class CFrame;

struct ObjectSeams {
  // The flag that makes a text, merge text, bordered text box or hazard stripe count its
  // outline as cutting data.
  std::function<bool(const CFrame*)> cutOutlineFlag;
  std::function<void(CFrame*)> clearCutOutlineFlag;
  // A barcode's code type, and whether it is bound to a data field.
  std::function<int(const CFrame*)> barcodeType;
  std::function<bool(const CFrame*)> barcodeBound;
  std::function<void(CFrame*)> refreshMatrixCode;
  // A cut frame's cut-shape kind and its horizontal corner value.
  std::function<int(const CFrame*)> cutFrameKind;
  std::function<int(const CFrame*)> cutFrameCorner;
  // A merge symbol's child: its clipart when it has one, else its colour symbol; null for none.
  std::function<CFrame*(CFrame*)> mergeSymbolChild;
  // A table: colour of every cell (true when something changed), and its number of cells.
  std::function<bool(CFrame*, int)> tableSetColorAll;
  std::function<int(const CFrame*)> tableCellCount;
  // A bordered text box lays itself out again with the frame-text setting.
  std::function<void(CFrame*, const void*)> frameTextRecalcLayout;
};

ObjectSeams& GetObjectSeams();

// The seams' answers, with the empty-entry defaults.
bool HasCutOutlineFlag(const CFrame* obj);
int BarcodeType(const CFrame* obj);
int CutFrameKind(const CFrame* obj);
// A cut frame of kind 1 at exactly (0, 0, width, height) with the given corner value.
bool IsLabelCutFrame(const CFrame* obj, int width, int height, int corner);
