#!/usr/bin/python3
"""Prints what ezdxf reads from a DXF file, in the line format the reader's test prints.

usage: dump_with_ezdxf.py FILE ENCODING
One line per record: tables, blocks by name (with their entities), then the entities of the ENTITIES
section, each kind in file order, numbers as %.6g.
"""
import sys

import ezdxf
from ezdxf.lldxf.tags import Tags

# The reader's order of kinds; dimensions by type (the low three bits of group 70).
KINDS = ["SOLID", "POINT", "TRACE", "LINE", "ARC", "CIRCLE", "POLYLINE", "SPLINE", "ELLIPSE", "INSERT",
         "MTEXT", "TEXT", "DIMENSION1", "DIMENSION0", "DIMENSION4", "DIMENSION3", "DIMENSION2", "DIMENSION5",
         "DIMENSION6", "LEADER", "MLINE", "RAY", "XLINE"]


def kind(e):
    t = e.dxftype()
    return t + str(e.dxf.dimtype & 7) if t == "DIMENSION" else t


def n(v):
    return "%.6g" % v


def p(v, dims=3):
    v = tuple(v) + (0.0,) * 3
    return " ".join(n(c) for c in v[:dims])


def common(e):
    return "%s %s %d" % (e.dxf.layer, e.dxf.get("linetype", "BYLAYER"), e.dxf.get("color", 256))


def entity(e):
    """The values as the file gives them: an absent group prints as the reader's default."""
    t = e.dxftype()
    d = e.dxf
    zero = (0.0, 0.0, 0.0)

    def g(name, default=0.0):
        return d.get(name, default)

    if t == "LINE":
        return "%s %s" % (p(g("start", zero)), p(g("end", zero)))
    if t == "POINT":
        return p(g("location", zero))
    if t == "CIRCLE":
        return "%s %s" % (p(g("center", zero)), n(g("radius")))
    if t == "ARC":
        return "%s %s %s %s" % (p(g("center", zero)), n(g("radius")), n(g("start_angle")), n(g("end_angle")))
    if t in ("SOLID", "TRACE"):
        return " ".join(p(g(name, zero)) for name in ("vtx0", "vtx1", "vtx2", "vtx3"))
    if t == "ELLIPSE":
        return "%s %s %s %s %s" % (p(g("center", zero)), p(g("major_axis", zero)), n(g("ratio", 1.0)),
                                   n(g("start_param")), n(g("end_param", 6.283185307179586)))
    if t == "TEXT":
        return "%s %s %s %s [%s]" % (p(g("insert", zero)), n(g("height")), n(g("rotation")), g("style", "-"),
                                     g("text", ""))
    if t == "MTEXT":
        return "%s %s %d [%s]" % (p(g("insert", zero)), n(g("char_height")), g("attachment_point", 1), e.text)
    if t == "POLYLINE":
        verts = " ".join("(%s %s)" % (p(v.dxf.get("location", zero)), n(v.dxf.get("bulge", 0.0))) for v in e.vertices)
        return "%d %d %s" % (g("flags", 0), len(e.vertices), verts)
    if t == "INSERT":
        attribs = " ".join("%s=[%s]" % (a.dxf.tag, a.dxf.text) for a in e.attribs)
        return "%s %s %s %s %s %d %s" % (d.name, p(g("insert", zero)), n(g("xscale", 1.0)), n(g("yscale", 1.0)),
                                         n(g("rotation")), len(e.attribs), attribs)
    if t == "SPLINE":
        return "%d %d knots %s ctrl %s fit %s w %s" % (
            g("flags", 0), g("degree", 0), " ".join(n(k) for k in e.knots),
            " ".join(p(c) for c in e.control_points), " ".join(p(f) for f in e.fit_points),
            " ".join(n(w) for w in e.weights))
    if t == "DIMENSION":
        return "%s %s [%s]" % (g("geometry", ""), p(g("defpoint", zero)), g("text", ""))
    if t == "LEADER":
        return "%d %s" % (len(e.vertices), " ".join(p(v) for v in e.vertices))
    if t == "MLINE":
        verts = " ".join("(%s %d)" % (p(v.location), len(v.line_params)) for v in e.vertices)
        return "%s %d %s" % (g("style_name", ""), len(e.vertices), verts)
    if t in ("RAY", "XLINE"):
        return "%s %s" % (p(g("start", zero)), p(g("unit_vector", zero)))
    return None


def entities(prefix, layout, out):
    by_kind = {k: [] for k in KINDS}
    for e in layout:
        if kind(e) in by_kind:
            by_kind[kind(e)].append(e)
    for k in KINDS:
        for i, e in enumerate(by_kind[k]):
            out.append("%s %s %d %s %s" % (prefix, k, i, common(e), entity(e)))


def main():
    doc = ezdxf.readfile(sys.argv[1], encoding=sys.argv[2])
    out = []
    h = doc.header
    out.append("HEADER $ACADVER %s" % h["$ACADVER"])
    out.append("HEADER $INSBASE %s" % p(h["$INSBASE"]))
    out.append("HEADER $USERI1 %d" % h.get("$USERI1", 0))
    for layer in doc.layers:
        out.append("LAYER %s %d %s" % (layer.dxf.name, layer.dxf.color, layer.dxf.linetype))
    for lt in doc.linetypes:
        tags = lt.pattern_tags.tags if lt.pattern_tags else Tags()
        dashes = [t.value for t in tags if t.code == 49]
        out.append("LTYPE %s %d %s" % (lt.dxf.name, len(dashes), " ".join(n(x) for x in dashes)))
    for style in doc.styles:
        out.append("STYLE %s %s" % (style.dxf.name, style.dxf.font))
    for block in sorted(doc.blocks, key=lambda b: b.name):
        name = block.name
        if name.lower().startswith(("*model_space", "*paper_space", "$model_space", "$paper_space")):
            continue
        attdefs = " ".join(a.dxf.tag for a in block.query("ATTDEF"))
        out.append("BLOCK %s %s [%s]" % (name, p(block.block.dxf.get("base_point", (0, 0, 0))), attdefs))
        entities("IN " + name, block, out)
    entities("ENTITY", doc.modelspace(), out)
    if doc.dxfversion > "AC1009":
        for _, style in doc.mline_styles:
            out.append("MLINESTYLE %s %d" % (style.dxf.name, len(style.elements)))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
