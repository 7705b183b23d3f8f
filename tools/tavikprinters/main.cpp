// tavikprinters: sets up printers of the spooler's store from the command line, so that a fresh
// installation has a model definition and a printer to print on.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/text.h"
#include "tools/tavikprinters/port_settings.h"
#include "tools/tavikprinters/printer_setup.h"

namespace {

using namespace tavikprinters;

// Turns one command line into one change to, or listing of, the printer store. `main` takes the
// command word off the arguments and hands the rest to that command's function, which parses them
// all before it calls the printer setup functions, so a malformed argument changes nothing. The
// exit code says how it went: 0 for success or help, 1 through `Failed` when the setup work is
// refused, 2 through `Usage` when the command line is. Results go to stdout and errors to stderr,
// and nothing is kept between runs.
constexpr char kUsage[] =
    "Usage: tavikprinters COMMAND [OPTION...]\n"
    "Set up the printers of the Tavik printer store.\n"
    "\n"
    "Commands:\n"
    "  install-model [--models=K9,A9,W4,A7]\n"
    "                     install the model definition, the drivers of those models (all by\n"
    "                     default) and the port monitor\n"
    "  add NAME --model=ID (--tcp=HOST[:PORT] | --file=FOLDER | --null)\n"
    "                     add a printer of model ID (K9, A9, W4 or A7) printing to a raw TCP\n"
    "                     port (default 9100), into files in an absolute FOLDER, or nowhere\n"
    "  configure-port NAME [--tcp=HOST[:PORT]]\n"
    "                     change the port of printer NAME: in the port monitor's own settings\n"
    "                     dialog, or set the address of its raw TCP port (default 9100)\n"
    "  list               list the printers with their driver and port (\"no printers\" when\n"
    "                     there is none)\n"
    "  remove NAME        remove a printer (and its port when no other printer uses it)\n"
    "\n"
    "HOST is an IPv4 address of four decimal numbers (a leading zero is decimal: 010 is ten)\n"
    "or a host name; configure-port waits at most 10 seconds for a job printing on the port.\n"
    "\n"
    "Options:\n"
    "  -h, --help         show this help and exit\n"
    "\n"
    "Wizards of tavikdesign (File tab, Wizard panel):\n"
    "  The definition install-model writes offers the GHS Label Creator, the Safety Sign\n"
    "  Wizard, the Construction Board wizard and Wire & Cable Marking on every model here\n"
    "  (K9, A9, W4, A7), on a print-and-cut label; Wire & Cable Marking not on a label of\n"
    "  several strips. To have them: install-model, then add a printer of one of the models.\n";

// Returns the exit code as well as printing, so a caller can end with `return Usage(...)`. The
// value 2 lets a script tell a bad command line from work that failed (1).
int Usage(const std::string& why) {
  std::fprintf(stderr, "tavikprinters: %s\nTry 'tavikprinters --help'.\n", why.c_str());
  return 2;
}

// For a well-formed command that could not be carried out; unlike `Usage`, it does not point to
// the help.
int Failed(const std::string& why) {
  std::fprintf(stderr, "tavikprinters: %s\n", why.c_str());
  return 1;
}

// "--name=value" or "--name value": the value, advancing `i` past it; nullopt when `arg` is not
// the option.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name) {
  const std::string& arg = args[i];
  // The "=" is part of the comparison, so "--models=K9" is not taken for "--model". "--tcp="
  // yields an empty string, which still counts as the option being present.
  if (arg.rfind(std::string(name) + "=", 0) == 0) return arg.substr(name.size() + 1);
  if (arg != name) return std::nullopt;
  // An option at the very end gives an empty value rather than nullopt, so the caller reports a
  // bad value instead of an unknown option.
  if (i + 1 >= args.size()) return std::string();
  // The next argument is taken whatever it looks like: in "--tcp --null" the value is "--null".
  // Moving `i` here keeps the caller's loop from reading the value again as a printer name.
  return args[++i];
}

// Checks form only and returns nullopt for any bad part; `CheckTcpHost` is a separate step for the
// callers. Without a port in `value`, `p.port` keeps the default of `PortSpec`.
std::optional<PortSpec> ParseTcp(const std::string& value) {
  PortSpec p;
  p.kind = PortSpec::Tcp;
  std::string host = value;
  const auto colon = value.rfind(':');
  // The last colon is also the first only when there is exactly one. "printer:9101" splits into
  // "printer" and 9101, while a value with two or more colons stays whole as the host.
  if (colon != std::string::npos && value.find(':') == colon) {  // one colon: HOST:PORT
    host = value.substr(0, colon);
    unsigned port = 0;
    const std::string digits = value.substr(colon + 1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // The end pointer must reach the end of the digits, or "91x" would pass as 91. "host:" fails
    // as no number, and 70000 is refused here before the cast to 16 bits could turn it into 4464.
    if (ec != std::errc() || end != digits.data() + digits.size() || port == 0 || port > 65535) return std::nullopt;
    p.port = static_cast<std::uint16_t>(port);
  }
  // The host goes into a 48-character field of the port's settings.
  if (host.empty() || host.size() > 48 || host.find_first_of(" \\,") != std::string::npos) return std::nullopt;
  p.host = plat::FromUtf8(host);
  return p;
}

// A returned text is the reason to refuse; nullopt means the folder exists. The `error_code`
// overloads keep a file system error from throwing.
std::optional<std::string> FileRefusal(const PortSpec& port) {
  const std::filesystem::path folder(plat::ToUtf8(port.folder));
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return std::nullopt;
  if (std::filesystem::exists(folder, ec)) return "--file: " + folder.string() + " is not a folder";
  return "--file: the folder " + folder.string() + " does not exist";
}

// Puts the separator before every id but the first, so two builds read "K9, A9" and an empty list
// gives an empty string.
std::string Joined(const std::vector<const ModelBuild*>& builds) {
  std::string ids;
  for (const ModelBuild* b : builds) ids += (ids.empty() ? "" : ", ") + std::string(b->id);
  return ids;
}

// Repeated --models options add up. Every id is looked up before `InstallModels` runs, so one
// unknown id stops the whole command.
int InstallModel(const std::vector<std::string>& args) {
  std::vector<const ModelBuild*> builds;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto list = OptionValue(args, i, "--models");
    if (!list) return Usage("unknown option for install-model: " + args[i]);
    std::size_t start = 0;
    // `<=` lets the piece after a last comma be looked up too. For "K9,A9" the pieces start at 0
    // and 3, then `start` becomes 6, past the size of 5, and the loop ends. "K9," also looks up an
    // empty id.
    while (start <= list->size()) {
      const std::size_t comma = std::min(list->find(',', start), list->size());
      const std::string id = list->substr(start, comma - start);
      const ModelBuild* b = FindBuild(id);
      if (!b) return Usage("unknown model '" + id + "' (K9, A9, W4 or A7)");
      builds.push_back(b);
      start = comma + 1;
    }
  }
  // Reached with an empty list only when no --models was given. The list keeps addresses of the
  // elements of `ModelBuilds()`, so these have to outlive the loop.
  if (builds.empty())
    for (const ModelBuild& b : ModelBuilds()) builds.push_back(&b);
  // A `Result` that holds something is the failure text; an empty one means success. The other
  // commands test it the same way.
  if (const Result r = InstallModels(builds)) return Failed(*r);
  std::printf("Installed the model definition, the drivers of %s and the port monitor %s.\n", Joined(builds).c_str(),
              plat::ToUtf8(kMonitorName).c_str());
  return 0;
}

int Add(const std::vector<std::string>& args) {
  std::string name;
  const ModelBuild* model = nullptr;
  std::optional<PortSpec> port;
  // Counts the port options, because a later one overwrites `port`: "--tcp=a --null" leaves one
  // valid port but a count of 2, and is refused below.
  int ports = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (auto v = OptionValue(args, i, "--model")) {
      model = FindBuild(*v);
      if (!model) return Usage("unknown model '" + *v + "' (K9, A9, W4 or A7)");
    } else if (auto t = OptionValue(args, i, "--tcp")) {
      port = ParseTcp(*t), ++ports;
      if (!port) return Usage("--tcp needs HOST or HOST:PORT with a port from 1 to 65535, not '" + *t + "'");
    } else if (auto f = OptionValue(args, i, "--file")) {
      const std::filesystem::path folder(*f);
      // The folder goes into a 214-character field of the port's settings.
      if (!folder.is_absolute() || plat::FromUtf8(*f).size() > 213) return Usage("--file needs an absolute folder");
      port = PortSpec(), ++ports;
      port->kind = PortSpec::File;
      port->folder = plat::FromUtf8(*f);
    } else if (args[i] == "--null") {
      port = PortSpec(), ++ports;
    } else if (!args[i].empty() && args[i][0] == '-') {
      // Comes after the known options, so whatever still starts with '-' is refused instead of
      // becoming the printer's name.
      return Usage("unknown option for add: " + args[i]);
    } else if (name.empty()) {
      name = args[i];
    } else {
      return Usage("add takes one printer name");
    }
  }
  if (name.empty()) return Usage("add needs a printer name");
  if (!model) return Usage("add needs --model=ID");
  // A count of 1 also guarantees that `port` holds a value, which the dereferences below rely on.
  if (ports != 1) return Usage("add needs exactly one of --tcp, --file and --null");
  // The checks run in turn and stop at the first refusal, so one reason is reported. They come
  // before `AddPrinterWithPort`, while nothing has been added.
  Result refusal = PrinterNameRefusal(plat::FromUtf8(name), *port);
  if (!refusal && port->kind == PortSpec::Tcp) refusal = CheckTcpHost(*port);
  if (!refusal && port->kind == PortSpec::File) refusal = FileRefusal(*port);
  if (refusal) return Usage(*refusal);
  std::u16string portName;
  if (const Result r = AddPrinterWithPort(plat::FromUtf8(name), model->driverName, *port, &portName)) return Failed(*r);
  std::printf("Added the printer %s (%s) on the port %s.\n", name.c_str(), plat::ToUtf8(model->driverName).c_str(),
              plat::ToUtf8(portName).c_str());
  return 0;
}

// The address goes to the monitor through the same configuration channel as the port's own
// dialog, so a running monitor takes it at once; only the address and the raw port change.
int ConfigurePort(const std::vector<std::string>& args) {
  std::string name;
  // Stays empty without --tcp, which selects the settings dialog below. Of several --tcp options
  // the last one counts, though each must be valid.
  std::optional<PortSpec> address;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (auto t = OptionValue(args, i, "--tcp")) {
      address = ParseTcp(*t);
      if (!address) return Usage("--tcp needs HOST or HOST:PORT with a port from 1 to 65535, not '" + *t + "'");
      if (const Result refusal = CheckTcpHost(*address)) return Usage(*refusal);
    } else if (!args[i].empty() && args[i][0] == '-') {
      return Usage("unknown option for configure-port: " + args[i]);
    } else if (name.empty()) {
      name = args[i];
    } else {
      return Usage("configure-port takes one printer name");
    }
  }
  if (name.empty()) return Usage("configure-port needs a printer name");
  const std::u16string printer = plat::FromUtf8(name);
  // Read before the change, both to refuse an unknown printer early and to have the old settings
  // to compare with.
  const auto before = FindPrinterPort(printer);
  if (!before) return Failed("no printer is named " + name + ", or its port is none of this monitor's");
  if (address) {
    if (const Result r = SetPrinterAddress(printer, *address)) return Failed(*r);
  } else if (const Result r = ConfigurePrinterPort(printer)) {
    return Failed(*r);
  }
  // Read again from the store, so the message shows what the port now holds and not what was asked
  // for.
  const auto after = FindPrinterPort(printer);
  if (!after) return Failed("the port of " + name + " is gone");
  // The dialog may have been left with Cancel, or its change refused: said as it is.
  const bool changed = after->property.ToBytes() != before->property.ToBytes();
  // Both formats take the same two strings, name and description. An unchanged port still ends
  // with 0.
  std::printf(changed ? "The port of %s: %s.\n" : "The port of %s is unchanged: %s.\n", name.c_str(),
              plat::ToUtf8(DescribePort(after->property)).c_str());
  return 0;
}

int List(const std::vector<std::string>& args) {
  if (!args.empty()) return Usage("list takes no arguments");
  const std::vector<PrinterLine> lines = ListPrinters();
  if (lines.empty()) std::puts("no printers");
  // One printer a line with tabs between the fields: name, driver, port and the port's
  // description.
  for (const PrinterLine& l : lines)
    std::printf("%s\t%s\t%s\t%s\n", plat::ToUtf8(l.name).c_str(), plat::ToUtf8(l.driver).c_str(),
                plat::ToUtf8(l.port).c_str(), plat::ToUtf8(l.portDescription).c_str());
  return 0;
}

int Remove(const std::vector<std::string>& args) {
  // Refusing a leading '-' makes "remove --help" a usage error instead of a search for a printer
  // of that name.
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-') return Usage("remove takes one printer name");
  if (const Result r = RemovePrinter(plat::FromUtf8(args[0]))) return Failed(*r);
  std::printf("Removed the printer %s.\n", args[0].c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("a command is needed");
  // Help is recognised only as the first argument; "add --help" reaches `Add`, which refuses it as
  // an unknown option.
  if (args[0] == "-h" || args[0] == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Copied before the erase, which shifts the remaining arguments down so that each command finds
  // its own from index 0.
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "install-model") return InstallModel(args);
  if (command == "add") return Add(args);
  if (command == "configure-port") return ConfigurePort(args);
  if (command == "list") return List(args);
  if (command == "remove") return Remove(args);
  return Usage("unknown command '" + command + "'");
}
