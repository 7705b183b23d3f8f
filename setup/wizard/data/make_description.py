#!/usr/bin/env python3
"""Writes the setup description the wizard reads beside its library: the models this system
builds a driver for, their port monitor, option-UI service and colour profiles.

Usage: make_description.py OUTPUT
"""
import sys

# (model, driver and printer name, library stem, colour profiles); the names are the ones the
# drivers, the option-UI builds and tavikprinters use (see README.md).
MODELS = [
    ("K9", "Kel QLP-K9", "qlk9", ["qlk9icm.icm", "qlk9icmg.icm"]),
    ("A9", "Kel QLP-A9", "qla9", []),
    ("W4", "Kel QLP-W4", "qlw4", ["qlw4icm.icm", "qlw4icmg.icm"]),
    ("A7", "Kel QLP-A7", "qla7", []),
]

# The TCP/IP port monitor every model prints through.
MONITOR = ("Kel QLP-K9 TCP/IP Port", "libqlk9port.so")


def description():
    out = []
    add = out.append
    add("; The printer models this installation offers. Written by make_description.py; edit that.")
    add("[Information]")
    add("Version=1.50")
    add("Products=Kel QLP series")
    add("[OS]")
    add("Entry=1")
    add("OS1=Win10,Win1064")
    # Disk 1 is the folder of the wizard library: the programs' folder, where the build and an
    # installation put the drivers, the monitor and the services.
    add("[DiskInfo]")
    add("Entry=1")
    add("1=Programs,")
    add("[WDM]")
    add("Entry=0")
    add("[PortMonitor]")
    add("Entry=1")
    add("Flag=0")
    add(f"Name1={MONITOR[0]},PmLan")
    add("[PmLan]")
    add("OS1=PmLan_10,1:")
    add("[PmLan_10]")
    add(f"PortMonFile={MONITOR[1]}")
    add("[PrinterDriver]")
    add(f"Entry={len(MODELS)}")
    for n, (model, name, _, _) in enumerate(MODELS, 1):
        add(f"Name{n}={name},{model},1")
    for model, name, stem, profiles in MODELS:
        # A USB install waits for one device instance, serial number included, which a medium
        # cannot know: the models are offered on the network.
        add(f"[{model}]")
        add(f"OS1={model}_10,1:,LAN")
        add(f"[{model}_10]")
        add(f"DriverFile=lib{stem}gdi.so")
        add(f"UserInterfaceFile=lib{stem}ui.so")
        add("DataType=RAW")
        if profiles:
            add(f"DependFiles={model}Profiles,1:color")
            add(f"ICMDependFiles={model}Profiles,1:color")
        add(f"PrinterOptionUI={model}Service")
        if profiles:
            add(f"[{model}Profiles]")
            for p in profiles:
                add(f"{p}=")
        add(f"[{model}Service]")
        add(f"ServiceName=KelOuSvQLP{model}")
        add(f"OptionUIFile={stem}optsvc")
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "w", encoding="ascii", newline="\n") as f:
        f.write(description())


if __name__ == "__main__":
    main()
