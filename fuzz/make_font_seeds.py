#!/usr/bin/env python3
"""Writes the font target's seeds (fuzz/corpus/fonts/): small TrueType files cut from
content/fonts/DejaVuSans.ttf, small enough for the fuzzer's input limit. Each keeps the missing
glyph, a few letters, a space and an accented letter made of components, with the tables the
text layout and the rasteriser read; one maps characters with format 4, one with format 12.
Usage: fuzz/make_font_seeds.py  (from anywhere; writes into the repository)"""
import os
import struct

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
font = open(os.path.join(root, "content/fonts/DejaVuSans.ttf"), "rb").read()
tables = {}
for i in range(struct.unpack(">H", font[4:6])[0]):
    record = font[12 + 16 * i:28 + 16 * i]
    offset, length = struct.unpack(">II", record[8:16])
    tables[record[:4].decode()] = font[offset:offset + length]

glyph_count = struct.unpack(">H", tables["maxp"][4:6])[0]
long_loca = struct.unpack(">h", tables["head"][50:52])[0] == 1
loca = tables["loca"]
starts = [struct.unpack(">I", loca[4 * i:4 * i + 4])[0] if long_loca else 2 * struct.unpack(">H", loca[2 * i:2 * i + 2])[0]
          for i in range(glyph_count + 1)]
glyf = tables["glyf"]
long_metrics = struct.unpack(">H", tables["hhea"][34:36])[0]


def glyph_data(g):
    return glyf[starts[g]:starts[g + 1]]


def components(data):
    """(offset of each component's glyph index, the index) in a composite glyph."""
    at, out = 10, []
    while True:
        flags, index = struct.unpack(">HH", data[at:at + 4])
        out.append((at + 2, index))
        at += 4 + (4 if flags & 1 else 2) + (2 if flags & 8 else 4 if flags & 0x40 else 8 if flags & 0x80 else 0)
        if not flags & 0x20:
            return out


def metric(g):
    advance = struct.unpack(">H", tables["hmtx"][4 * min(g, long_metrics - 1):][:2])[0]
    bearing = (struct.unpack(">h", tables["hmtx"][4 * g + 2:4 * g + 4])[0] if g < long_metrics else
               struct.unpack(">h", tables["hmtx"][4 * long_metrics + 2 * (g - long_metrics):][:2])[0])
    return advance, bearing


def cmap_glyph(codepoint):
    """The glyph of a code point in the font's format 12 map."""
    cmap = tables["cmap"]
    for i in range(struct.unpack(">H", cmap[2:4])[0]):
        _, _, offset = struct.unpack(">HHI", cmap[4 + 8 * i:12 + 8 * i])
        if struct.unpack(">H", cmap[offset:offset + 2])[0] != 12:
            continue
        for k in range(struct.unpack(">I", cmap[offset + 12:offset + 16])[0]):
            first, last, glyph = struct.unpack(">III", cmap[offset + 16 + 12 * k:offset + 28 + 12 * k])
            if first <= codepoint <= last:
                return glyph + codepoint - first
    return 0


characters = [ord(c) for c in " Aaoy"] + [0xC1]  # A with acute: components
keep = [0]
for c in characters:
    pending = [cmap_glyph(c)]
    while pending:
        g = pending.pop()
        if g in keep:
            continue
        keep.append(g)
        data = glyph_data(g)
        if data and struct.unpack(">h", data[:2])[0] < 0:
            pending += [index for _, index in components(data)]
new_index = {g: i for i, g in enumerate(keep)}
mapping = sorted((c, new_index[cmap_glyph(c)]) for c in characters)

new_glyf, new_starts = b"", []
for g in keep:
    data = bytearray(glyph_data(g))
    if data and struct.unpack(">h", data[:2])[0] < 0:
        for at, index in components(bytes(data)):
            data[at:at + 2] = struct.pack(">H", new_index[index])
    data += b"\0" * (len(data) % 2)
    new_starts.append(len(new_glyf))
    new_glyf += bytes(data)
new_starts.append(len(new_glyf))


def format4():
    segments = [(c, c, (g - c) & 0xFFFF) for c, g in mapping] + [(0xFFFF, 0xFFFF, 1)]
    n = len(segments)
    power = 1
    while power * 2 <= n:
        power *= 2
    body = struct.pack(">HHHH", 2 * n, 2 * power, power.bit_length() - 1, 2 * n - 2 * power)
    body += b"".join(struct.pack(">H", s[1]) for s in segments) + b"\0\0"
    body += b"".join(struct.pack(">H", s[0]) for s in segments)
    body += b"".join(struct.pack(">H", s[2]) for s in segments) + b"\0\0" * n
    return struct.pack(">HHH", 4, 6 + len(body), 0) + body


def format12():
    groups = b"".join(struct.pack(">III", c, c, g) for c, g in mapping)
    return struct.pack(">HHIII", 12, 0, 16 + len(groups), 0, len(mapping)) + groups


def write(name, subtable, encoding):
    cmap = struct.pack(">HHHHI", 0, 1, 3, encoding, 12) + subtable
    head = bytearray(tables["head"])
    head[8:12] = b"\0\0\0\0"
    head[50:52] = struct.pack(">h", 0)
    hhea = bytearray(tables["hhea"])
    hhea[34:36] = struct.pack(">H", len(keep))
    maxp = bytearray(tables["maxp"])
    maxp[4:6] = struct.pack(">H", len(keep))
    hmtx = b"".join(struct.pack(">Hh", *metric(g)) for g in keep)
    loca = b"".join(struct.pack(">H", s // 2) for s in new_starts)
    parts = {"cmap": cmap, "glyf": new_glyf, "head": bytes(head), "hhea": bytes(hhea), "hmtx": hmtx,
             "loca": loca, "maxp": bytes(maxp)}
    offset = 12 + 16 * len(parts)
    directory, body = b"", b""
    for tag in sorted(parts):
        data = parts[tag]
        directory += tag.encode() + struct.pack(">III", 0, offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    header = struct.pack(">IHHHH", 0x00010000, len(parts), 64, 2, len(parts) * 16 - 64)
    with open(os.path.join(root, "fuzz/corpus/fonts", name), "wb") as out:
        out.write(header + directory + body)


write("small-format4.ttf", format4(), 1)
write("small-format12.ttf", format12(), 10)
