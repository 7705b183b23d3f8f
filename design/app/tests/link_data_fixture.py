#!/usr/bin/env python3
"""The link-data file a direct print with link data must leave, written from the rules of the
profile format alone: the UTF-16LE byte-order mark, then each section header followed by its
keys in the order they were given, every line ended by CR LF, all in UTF-16LE.

usage: link_data_fixture.py OUT DATA_PATH FIELD[=VALUE]...
"""
import sys


def main():
    out, data_path, links = sys.argv[1], sys.argv[2], sys.argv[3:]
    sections = []
    if data_path:
        sections.append(("InfFile", [("Path", data_path)]))
    fields, values = [], {}
    for n, link in enumerate(links, start=1):
        name, equals, value = link.partition("=")
        fields.append(("Key%02d" % n, name))
        if equals:
            values[name] = value
    if fields:
        sections.append(("LinkField", fields))
    if values:
        sections.append(("LinkData", list(values.items())))
    text = "".join("[%s]\r\n" % name + "".join("%s=%s\r\n" % kv for kv in keys) for name, keys in sections)
    with open(out, "wb") as f:
        f.write(b"\xff\xfe" + text.encode("utf-16-le"))


main()
