#!/usr/bin/env python3
"""Writes the tricky CSV fixtures of this folder and expected.json: the
records Python's csv module (strict, as RFC 4180 reads) reads from the very
same bytes, the whole file at once. Run once; the outputs are committed.
Decoding follows the reader under test: UTF-8 or UTF-16 after its BOM,
else Windows-1252. A quoted field may hold line breaks; a file whose quote is
never closed is one Python refuses too: its entry holds the line where the
quote opens instead of rows."""
import csv
import io
import json
import os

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
    # As a spreadsheet writes a sheet with addresses over several lines.
    ("addresses.csv", "scvComma", "scqDoubleQuotes", True,
     b'"ref","name","address","city"\r\n'
     b'SH-1001,Desk lamp,"Nordvik Interiors\r\nKaigaten 4, 2nd floor",Bergen\r\n'
     b'SH-1002,"Hose ""25 m""","Casa Verde\nCalle Mayor 3\nbajo",Valencia\r\n'
     b'SH-1003,Wall clock,"",Lyon\r\n'
     b'SH-1004,"Two\r\n\r\nblank","a,b",Oslo\r\n'),
    # The same in UTF-16 (little-endian, with its mark) and tabs.
    ("addresses16.csv", "scvTabulator", "scqDoubleQuotes", True,
     b"\xff\xfe" + 'ref\tcity\r\n"Zürich\r\nAltstadt"\t"a\tb"\r\nC\t"say ""grüezi"""\r\n'.encode("utf-16-le")),
    ("open_late.csv", "scvComma", "scqDoubleQuotes", True,
     b'a,b\r\n'
     b'"x\r\ny",1\r\n'
     b'2,"never\r\n'
     b'closed\r\n'),
    ("cr_only.csv", "scvComma", "scqDoubleQuotes", True,
     b'\xef\xbb\xbfsku,label\r'
     + 'A1,"Größe, grau"\r'.encode("utf-8")
     + b'B2,"say ""hi"""\r'
     b'C3,\r'),
]


def decode(data):
    if data.startswith(b"\xef\xbb\xbf"):
        return data[3:].decode("utf-8")
    if data.startswith(b"\xff\xfe"):
        return data[2:].decode("utf-16-le")
    if data.startswith(b"\xfe\xff"):
        return data[2:].decode("utf-16-be")
    return data.decode("cp1252")


def open_quote_line(text, sep, quote):
    """The line (from 1) where the quote that is never closed opens: a quote
    opens a field where a field begins, two in a row are one."""
    i, n, start = 0, len(text), True
    while i < n:
        c = text[i]
        if start and c == quote:
            j = i + 1
            while True:
                j = text.find(quote, j)
                if j < 0:
                    before = text[:i].replace("\r\n", "\n").replace("\r", "\n")
                    return before.count("\n") + 1
                if text[j + 1:j + 2] == quote:
                    j += 2
                    continue
                break
            i, start = j + 1, False
            continue
        start = c in (sep, "\r", "\n")
        i += 1
    return None


def main():
    expected = []
    for name, sep, quote, header, data in FILES:
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
        q = QUOTE[quote]
        kw = {"delimiter": SEP[sep], "doublequote": True, "strict": True}
        if q is None:
            kw["quoting"] = csv.QUOTE_NONE
        else:
            kw["quotechar"] = q
        text = decode(data)
        entry = {"file": name, "sep": sep, "quote": quote, "header": header}
        try:
            entry["rows"] = list(csv.reader(io.StringIO(text, newline=""), **kw))
        except csv.Error:
            entry["open_quote_line"] = open_quote_line(text, SEP[sep], q)
        expected.append(entry)
    with open(os.path.join(HERE, "expected.json"), "w", encoding="utf-8") as f:
        json.dump(expected, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
