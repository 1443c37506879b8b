#!/usr/bin/python3
"""lnk_field.py FILE.lnk FIELD: prints one string of a Windows shortcut (Shell Link) file.

FIELD is one of name, relative_path, working_dir, arguments, icon_location: the shortcut's
StringData, which follows its header, its item list and its link information.
"""
import struct
import sys

FIELDS = ["name", "relative_path", "working_dir", "arguments", "icon_location"]


def strings(data):
    flags = struct.unpack_from("<I", data, 0x14)[0]
    offset = 0x4C
    if flags & 0x01:  # an item list of the target
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    if flags & 0x02:  # link information, its size counting itself
        offset += struct.unpack_from("<I", data, offset)[0]
    unicode = flags & 0x80
    found = {}
    for bit, field in zip([0x04, 0x08, 0x10, 0x20, 0x40], FIELDS):
        if flags & bit:
            count = struct.unpack_from("<H", data, offset)[0]
            offset += 2
            size = count * 2 if unicode else count
            raw = data[offset:offset + size]
            found[field] = raw.decode("utf-16-le" if unicode else "cp1252")
            offset += size
    return found


def main():
    with open(sys.argv[1], "rb") as link:
        data = link.read()
    if data[:4] != b"\x4c\x00\x00\x00":
        sys.exit("lnk_field.py: %s is not a shortcut" % sys.argv[1])
    value = strings(data).get(sys.argv[2])
    if value is None:
        sys.exit("lnk_field.py: %s has no %s" % (sys.argv[1], sys.argv[2]))
    print(value)


main()
