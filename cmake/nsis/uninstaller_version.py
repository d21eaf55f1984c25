#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""Gives the uninstaller a version block of its own: makensis builds it from the installer's
stub, version block included, so it would call itself "Setup" under the installer's file
name. Run by makensis on the finished uninstaller (!uninstfinalize); the strings named on the
command line are replaced in place, the rest of the block (the numbers among them) is kept,
and the check sum of the file that the uninstaller verifies when it starts is made again.

    uninstaller_version.py UNINSTALLER KEY=VALUE...
"""

import struct
import sys
import zlib

RT_VERSION = 16


def rva_to_offset(sections, rva):
    for virtual, size, raw in sections:
        if virtual <= rva < virtual + size:
            return raw + rva - virtual
    raise ValueError(f"RVA {rva:#x} is in no section")


def version_resource(data):
    """The file offset and size of the version block, and the offset of its data entry."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    count, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    sections = []
    for i in range(count):
        header = optional + optional_size + 40 * i
        virtual_size, virtual, raw_size, raw = struct.unpack_from("<IIII", data, header + 8)
        sections.append((virtual, max(virtual_size, raw_size), raw))
    base = rva_to_offset(sections, resource_rva)

    def entries(directory):
        named, ids = struct.unpack_from("<HH", data, directory + 12)
        for i in range(named + ids):
            yield struct.unpack_from("<II", data, directory + 16 + 8 * i)

    for name, target in entries(base):
        if name != RT_VERSION:
            continue
        level = base + (target & 0x7FFFFFFF)
        for _, target2 in entries(level):
            level2 = base + (target2 & 0x7FFFFFFF)
            for _, target3 in entries(level2):
                entry = base + target3
                rva, size = struct.unpack_from("<II", data, entry)
                return rva_to_offset(sections, rva), size, entry
    raise ValueError("no version block")


def align(n):
    return (n + 3) & ~3


def parse(block, offset=0):
    """One node of the block: (key, type, value bytes, children)."""
    length, value_length, kind = struct.unpack_from("<HHH", block, offset)
    end = offset + length
    key_end = offset + 6
    while block[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = block[offset + 6:key_end].decode("utf-16-le")
    value_start = align(key_end + 2)
    value_size = value_length * 2 if kind == 1 else value_length
    value = block[value_start:value_start + value_size]
    children = []
    child = align(value_start + value_size)
    while child < end:
        node, child_end = parse(block, child)
        children.append(node)
        child = align(child_end)
    return (key, kind, value, children), end


def serialise(node):
    key, kind, value, children = node
    head = 6 + len(key.encode("utf-16-le")) + 2
    out = bytearray(struct.pack("<HHH", 0, 0, kind))
    out += key.encode("utf-16-le") + b"\0\0"
    out += b"\0" * (align(head) - head)
    out += value
    for child in children:
        out += b"\0" * (align(len(out)) - len(out))
        out += serialise(child)
    value_length = len(value) // 2 if kind == 1 else len(value)
    struct.pack_into("<HH", out, 0, len(out), value_length)
    return bytes(out)


def replace_strings(node, strings):
    key, kind, value, children = node
    if key in strings and kind == 1 and not children:
        value = (strings[key] + "\0").encode("utf-16-le")
    return (key, kind, value, [replace_strings(child, strings) for child in children])


def checksum_span(data):
    """Where the uninstaller's check sum lies and where the bytes it covers begin: it covers
    the file from the end of its first headers to the sum, which ends the installer's data."""
    header = data.find(b"\xef\xbe\xad\xdeNullsoftInst") - 4
    if header < 0:
        raise ValueError("no installer data")
    following = struct.unpack_from("<I", data, header + 24)[0]
    at = header + following - 4
    stored = struct.unpack_from("<I", data, at)[0]
    for start in range(0, header + 1, 512):
        if zlib.crc32(data[start:at]) == stored:
            return start, at
    raise ValueError("the check sum covers no known part of the file")


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    path = sys.argv[1]
    strings = dict(arg.split("=", 1) for arg in sys.argv[2:])
    with open(path, "rb") as file:
        data = bytearray(file.read())
    start, at = checksum_span(bytes(data))
    offset, size, entry = version_resource(data)
    root, _ = parse(bytes(data[offset:offset + size]))
    block = serialise(replace_strings(root, strings))
    if len(block) > size:
        print(f"{path}: the new version block ({len(block)} bytes) is larger than the "
              f"old ({size})", file=sys.stderr)
        return 1
    data[offset:offset + size] = block + b"\0" * (size - len(block))
    struct.pack_into("<I", data, entry + 4, len(block))
    struct.pack_into("<I", data, at, zlib.crc32(bytes(data[start:at])))
    with open(path, "wb") as file:
        file.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
