#!/usr/bin/env python3
"""Writes the tricky CSV fixtures of this folder and expected.json: the rows
Python's csv module reads from the very same bytes, line by line. Run once;
the outputs are committed. Decoding follows the reader under test: UTF-8
after a BOM, else Windows-1252. Lines come first: every CR, LF or CR LF ends a
line, inside quotes too, and each line is read on its own (a quote left open
runs to the end of its line)."""
import csv
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))

SEP = {"scvSemicolon": ";", "scvComma": ",", "scvTabulator": "\t", "scvSpace": " "}
QUOTE = {"scqNone": None, "scqQuotes": "'", "scqDoubleQuotes": '"'}

# name, separator, quote, header, bytes
FILES = [
    ("quoted.csv", "scvSemicolon", "scqDoubleQuotes", True,
     b'id;name;note\r\n'
     b'1;"Smith; John";"said ""hi"""\r\n'
     b'2;"two\r\nlines";plain\n'
     b'3;;"";\r'
     b'4;"a;b;c";x "y" z\r\n'
     b'5;"";"multi\nline\r\nfield";last\r\n'),
    ("bom_utf8.csv", "scvComma", "scqDoubleQuotes", True,
     b'\xef\xbb\xbfcity,country,price\r\n'
     + 'Zürich,Schweiz,"12,50 €"\r\n'.encode("utf-8")
     + 'Tōkyō,日本,"1,000 ¥"\r\n'.encode("utf-8")
     + 'Łódź,Polska,"9,99 zł"'.encode("utf-8")),
    ("ansi1252.csv", "scvTabulator", "scqDoubleQuotes", False,
     b'caf\xe9\t\x80 5\t\x93quoted\x94\r\n'
     b'na\xefve\t"tab\tinside"\t\x9f\xdf\xf8\r\n'
     b'\xa0nbsp\t \t\r\n'),
    ("missing.csv", "scvComma", "scqDoubleQuotes", True,
     b'a,b,c,d\n'
     b'1,2\n'
     b'\n'
     b'3,,,\n'
     b'4\n'
     b',\n'
     b'"5"\n'),
    ("single_space.csv", "scvSpace", "scqQuotes", False,
     b"one 'two words' three\r\n"
     b"'it''s' x  y\r\n"
     b"'open\r\nclose' end\r\n"),
    ("noquote.csv", "scvSemicolon", "scqNone", True,
     b'a;b;c\r\n'
     b'"x;y";"z"\r\n'
     b'\'q\';"";\r\n'),
    ("open_quote.csv", "scvSemicolon", "scqDoubleQuotes", True,
     b'Name;Qty\r\n'
     b'A;1\r\n'
     b'"B;1\r\n'
     b'C;1\r\n'
     b'D;1\r\n'),
    ("cr_only.csv", "scvComma", "scqDoubleQuotes", True,
     b'\xef\xbb\xbfsku,label\r'
     + 'A1,"Größe, grau"\r'.encode("utf-8")
     + b'B2,"say ""hi"""\r'
     b'C3,\r'),
]


def decode(data):
    if data.startswith(b"\xef\xbb\xbf"):
        return data[3:].decode("utf-8")
    return data.decode("cp1252")


def main():
    expected = []
    for name, sep, quote, header, data in FILES:
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
        q = QUOTE[quote]
        kw = {"delimiter": SEP[sep], "doublequote": True}
        if q is None:
            kw["quoting"] = csv.QUOTE_NONE
        else:
            kw["quotechar"] = q
        lines = re.split(r"\r\n|\r|\n", decode(data))
        if lines and lines[-1] == "":
            lines.pop()
        rows = [next(csv.reader([line], **kw), []) for line in lines]
        expected.append({"file": name, "sep": sep, "quote": quote, "header": header, "rows": rows})
    with open(os.path.join(HERE, "expected.json"), "w", encoding="utf-8") as f:
        json.dump(expected, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
