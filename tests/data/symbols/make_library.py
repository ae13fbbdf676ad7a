#!/usr/bin/env python3
"""Writes electrical.lyp, a symbol library made from the file layout alone
(not by the program): a category list, version 3200, the category and two
definitions, the first with one element of every kind and two link points.
The same file seeds the library fuzz target (fuzz/seeds/symbol_library)."""
import struct
import sys


def s(t):
    b = t.encode('utf-8')
    out, n = b'', len(b)
    while True:
        x, n = n & 0x7f, n >> 7
        if n:
            out += bytes([x | 0x80])
        else:
            return out + bytes([x]) + b


def rec(guid, name, cat, elements, links=()):
    r = struct.pack('<h', 1) + s(guid) + s(name) + s(cat) + s('') + b'\x01' + struct.pack('<h', 0) + b'\x00'
    r += struct.pack('<ii', 0, 0) + struct.pack('<h', len(links))
    r += b''.join(struct.pack('<ii', *l) for l in links)
    return r + struct.pack('<i', len(elements)) + b''.join(elements)


def tag(k):
    return struct.pack('<i', k)


def q(*v):
    return struct.pack('<' + 'q' * len(v), *v)


els = [tag(0) + struct.pack('<i', 300), tag(1) + b'\x01', tag(4) + struct.pack('<I', 0xFF112233),
       tag(5) + struct.pack('<I', 0xFFFFFFFF), tag(6) + struct.pack('<i', 3), tag(9) + s('DejaVu Sans'),
       tag(23) + struct.pack('<f', 1.5), tag(13) + q(0, 0, 10000, 5000), tag(14) + q(5000, 5000, 2000),
       tag(15) + q(4000, 6000, 3000, 1500), tag(16) + q(1000, 1000, 9000, 4000, 500),
       tag(17) + b'\x01' + struct.pack('<h', 3) + struct.pack('<6i', 0, 0, 5000, 0, 5000, 5000),
       tag(18) + q(0, 0, 1000, 1000, 2000, 0),
       tag(19) + q(3000, 4000) + struct.pack('<f', 45) + s('Pump') + struct.pack('<hh', 1, 2),
       tag(20) + b'\x00' + struct.pack('<h', 4) + struct.pack('<8i', 0, 0, 1000, 1000, 2000, 1000, 3000, 0),
       tag(21) + b'\x01', tag(13) + q(0, 0, 2000, 0), tag(18) + q(2000, 0, 3000, 1000, 4000, 0),
       tag(21) + b'\x00', tag(22) + q(5000, 5000, 3000) + struct.pack('<ff', 30, 120)]
lib = s('Electrical\r\nElectrical/Pumps\r\n') + struct.pack('<i', 3200) + s('Electrical') + struct.pack('<i', 2)
lib += rec('{0F8E2C51-6A3D-4B7E-9C21-1D5F8A0B3E47}', 'Pump', 'Pumps', els, [(10000, 2500), (0, 2500)])
lib += rec('{7A1B9C3D-2E4F-4A6B-8C0D-E1F2A3B4C5D6}', 'Empty', '', [])
with open(sys.argv[1] if len(sys.argv) > 1 else 'electrical.lyp', 'wb') as f:
    f.write(lib)
