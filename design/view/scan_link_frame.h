#pragma once
// What the view needs of the main frame for the scan application: the shared window table that
// names the scan owner and the symbol the frame took from the scan application's socket.

#include "libs/scanlink/symbol_payload.h"

class CFileMapping;

class CScanLinkFrame {
 public:
  virtual ~CScanLinkFrame() = default;
  // The program's shared window table; null when it has none.
  virtual CFileMapping* GetScanOwnerTable() = 0;
  // The symbol received last; the view takes its points and leaves it empty.
  virtual TAG_SymbolData& GetReceivedSymbol() = 0;
};
