#!/bin/sh
# Writes the seed corpus of the DXF reader's fuzz target: the ezdxf drawings of the tests in
# their encodings (see ../tests/data/make_fixtures.py); the hand-made seeds beside them stay.
set -e
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 "$here/../tests/data/make_fixtures.py" "$tmp"
cp "$tmp/r12.dxf" "$here/corpus/ezdxf_r12.dxf"
cp "$tmp/r2000.dxf" "$here/corpus/ezdxf_r2000.dxf"
iconv -f UTF-8 -t CP932 "$tmp/r12.dxf" > "$here/corpus/ezdxf_r12_shift_jis.dxf"
{ printf '\357\273\277'; cat "$tmp/r2000.dxf"; } > "$here/corpus/ezdxf_r2000_signature.dxf"
# The import's seeds: the conversion tests' ezdxf drawings (the hand-made seeds beside them stay).
/usr/bin/python3 "$here/../tests/data/conversion_with_ezdxf.py" "$here/import_corpus/ezdxf_conversion.dxf" \
  "$here/import_corpus/ezdxf_splines.dxf" > /dev/null
