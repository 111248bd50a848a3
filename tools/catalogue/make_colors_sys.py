#!/usr/bin/env python3
"""Builds the thread catalogue Sys/ColorsS.sys that ships with Kanvista.

Usage: make_colors_sys.py THREADS_TSV [OUTPUT]

THREADS_TSV is the collected thread data (UTF-8, tab-separated, one header line, the columns
dmc name_en name_ru madeira anchor mayflower jpcoats spb bestex gamma r g b sources).
OUTPUT defaults to resources/Sys/ColorsS.sys of this source tree. The catalogue has one line
per thread with eleven TAB-separated fields (DMC number, English name, Russian name, Madeira,
Anchor, Mayflower, J&P Coats, SPb, Bestex, Gamma, colour value), in Windows-1251 with CR LF
line ends.
"""

import csv
import pathlib
import sys

# The catalogue's DMC field is a whole number, and three DMC threads are sold under a name
# instead. Each gets a number no numbered DMC stranded cotton uses (those run 1-35 and
# 150-3866): B5200 keeps its digits and the other two sit next to it. A negative number
# would hide the thread's swatch in the catalogue editor.
NAMED_THREAD_NUMBERS = {"B5200": 5200, "White": 5201, "Ecru": 5202}

# The source names these three after a desktop colour scheme ("Цвет рабочего стола
# Windows, т." and so on), a copying error; DMC calls them Teal Green Dark/Medium/Light.
RUSSIAN_NAME_FIXES = {
    "3847": "Бирюзово-зеленый, т.",
    "3848": "Бирюзово-зеленый, ср.",
    "3849": "Бирюзово-зеленый, св.",
}

BRAND_COLUMNS = ["madeira", "anchor", "mayflower", "jpcoats", "spb", "bestex", "gamma"]


def brand_code(text):
    # Several equivalents are listed with "," in the data; the program writes numbers with a
    # decimal comma, so "1714,1809" would read as one number. A slash reads as "or".
    return "/".join(part.strip() for part in text.split(",") if part.strip())


def catalogue_line(row):
    dmc = row["dmc"]
    number = NAMED_THREAD_NUMBERS[dmc] if dmc in NAMED_THREAD_NUMBERS else int(dmc, 10)
    name_ru = RUSSIAN_NAME_FIXES.get(dmc, row["name_ru"])
    color = int(row["r"]) + int(row["g"]) * 256 + int(row["b"]) * 65536
    fields = [str(number), row["name_en"], name_ru]
    fields += [brand_code(row[column]) for column in BRAND_COLUMNS]
    fields.append(str(color))
    for field in fields:
        if "\t" in field or "\r" in field or "\n" in field:
            raise ValueError(f"DMC {dmc}: a field holds a TAB or a line break: {field!r}")
    return "\t".join(fields)


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    source = pathlib.Path(argv[1])
    if len(argv) == 3:
        output = pathlib.Path(argv[2])
    else:
        output = pathlib.Path(__file__).resolve().parents[2] / "resources" / "Sys" / "ColorsS.sys"

    with source.open(encoding="utf-8", newline="") as stream:
        rows = list(csv.DictReader(stream, delimiter="\t", quoting=csv.QUOTE_NONE))
    lines = [catalogue_line(row) for row in rows]

    numbers = [int(line.split("\t", 1)[0]) for line in lines]
    duplicates = sorted({n for n in numbers if numbers.count(n) > 1})
    if duplicates:
        raise ValueError(f"DMC numbers used twice: {duplicates}")
    for row in rows:
        if row["dmc"] not in NAMED_THREAD_NUMBERS and not row["dmc"].isdigit():
            raise ValueError(f"a named thread without a number: {row['dmc']}")

    output.parent.mkdir(parents=True, exist_ok=True)
    # Strict encoding: a name Windows-1251 cannot hold stops the build here.
    output.write_bytes("".join(line + "\r\n" for line in lines).encode("cp1251"))
    print(f"{output}: {len(lines)} threads")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
