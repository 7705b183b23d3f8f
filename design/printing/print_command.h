#pragma once
// The single-colour print of a label on its model's printer: the printer bound to the model, the
// job kinds of the document's output mode (print, print then cut, cut then bordering), and
// whether every job reached the printer's port. Also the print of a label file named on the
// command line, which runs without a window.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "design/printing/print_job.h"

class CTavikDoc;
class CTavikCmdLineInfo;

enum class PrintCommandResult {
  Printed,       // every job of the command reached the port
  NoPrinter,     // no printer of the model (message "Cannot find printer drivers.")
  NotStarted,    // the printer did not take a job (message "Could not start print job.")
  Cancelled,     // the user stopped a job or declined the second pass
  Failed,        // a job failed on its way to the port, or the driver refused the settings
  Refused,       // a job failed because the printer's address refused the connection
  Reset,         // a job failed because the printer reset the connection while it was sent
  NotAvailable,  // a colour, tape, preview, direct or memory-card print: not in this version
};

// What the window layer lends the print: the progress shown during jobs and the question before
// the bordering pass of a cut label (true: go on).
struct PrintCommandUi {
  PrintJobProgress* progress = nullptr;
  std::function<bool(std::uint32_t messageId)> askOkCancel;
  // A printer the user named (the shell's print-to): the jobs go there, with the model's
  // settings when it is the model's printer, else with its own.
  std::u16string printTo;
  // The memory-card output's card file, once chosen: its print and cut jobs are named after it.
  std::u16string cardFile;
  // The print dialog step, when the print asks the user first: negative stops the print.
  std::function<std::int32_t()> printDialog;
  // The print of the rows marked in the database window, when the dialog chose them: runs
  // `printOnce` for each row with the linked objects showing it, and answers for all of them.
  std::function<PrintCommandResult(const std::function<PrintCommandResult()>& printOnce)> printRows;
  // A print of several pages built one after the other (the sheet pages of a label setup
  // print): `buildPage` makes page n (from 0) the document's before its jobs run.
  std::function<void(int page)> buildPage;
  int pageCount = 1;
};

// One job of `doc` on the locked printer settings, in the current print pass: its strips, or with
// `inkPages` one page per ink selector (the ink-colour job). A job that does not start says so.
PrintCommandResult PrintJob(CTavikDoc& doc, const PrintCommandUi& ui, std::vector<int> inkPages = {});

// The content, pass and strips of a print without a print dialog (a direct print, a print named
// on the command line): the print, the cut of a label that is all cut shapes, or the print
// followed by the cut pass of a print-and-cut label; every strip.
void ChooseDirectContent(const CTavikDoc& doc);

// The print state back to its value between commands: strips, content, pass, rows, memory card.
void ResetPrintState();

// What a print command does once its jobs ran, whatever they printed: a two-column page its
// dialog (result `choice`) doubled is one column long again, bound so, and the screen shows the
// colours the settings hold. False when the printer could not be bound again.
bool EndPrintCommand(CTavikDoc& doc, const PrintCommandUi& ui, std::int32_t choice);

// Prints `doc` in one colour on the current model's printer. The print content (g_nPrintKind)
// chosen before decides whether a second, cut pass follows (content 0).
PrintCommandResult PrintSingleColour(CTavikDoc& doc, const PrintCommandUi& ui = {});

// The pages a print of `doc` on the bound printer's locked settings sends, each drawn as the job
// draws it at the printer's dots (one page, or one a strip of a split page); none without a
// bound printer.
std::vector<plat::Bitmap> PreviewPages(CTavikDoc& doc);

// Where a command of a later version would print (colour by ink, tape mode, label setup print,
// preview, direct print, memory card): says it is not there.
PrintCommandResult PrintFeatureNotAvailable();

// Prints a label file without a window, as the program's print switches ask. Failures show
// their message through the application's message box. The exit status: 0 when the job reached
// the printer's port, 1 when it did not.
int PrintFileFromCommandLine(const std::filesystem::path& file, const std::u16string& printTo = {});

// The printer a print goes to: `printTo` when named, else the bound model printer's name.
std::u16string PrintingPrinterName(const std::u16string& printTo = {});

// Shows why a print named on the command line did not reach the printer (the printer named, or
// the model's) and gives the exit status: 0 when printed, 1 otherwise.
int ReportCommandLinePrint(PrintCommandResult result, const std::u16string& printTo);

// The print switches ("-p file", "-pt file printer driver port") without the direct-print
// switches: prints the file and gives the exit status. Nullopt for any other command line.
std::optional<int> RunShellPrint(const CTavikCmdLineInfo& info);
