#!/usr/bin/python3
"""make_zip.py FOLDER OUTPUT.zip

Packs FOLDER into a zip under its own name. Every name is written in UTF-8 with the zip's
UTF-8 flag (general purpose bit 11) and with the Unicode path extra field (0x7075) as well,
so that an extractor that reads only one of the two, or that would otherwise decode names in
the system's code page, still gets the Korean names right.
"""
import os
import struct
import sys
import time
import zipfile
import zlib


def unicode_path_field(name):
    encoded = name.encode("utf-8")
    # Version 1, the CRC of the header's name field, then the name in UTF-8.
    body = struct.pack("<BI", 1, zlib.crc32(encoded)) + encoded
    return struct.pack("<HH", 0x7075, len(body)) + body


def entry(name, path):
    stat = os.stat(path)
    info = zipfile.ZipInfo(name, time.localtime(stat.st_mtime)[:6])
    info.external_attr = (stat.st_mode & 0xFFFF) << 16
    if os.path.isdir(path):
        info.external_attr |= 0x10  # the MS-DOS directory attribute
    info.create_system = 3  # Unix, so that the mode above is read
    info.extra = unicode_path_field(name)
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def main():
    folder, output = sys.argv[1], sys.argv[2]
    base = os.path.basename(os.path.normpath(folder))
    with zipfile.ZipFile(output, "w", compresslevel=9) as archive:
        archive.writestr(entry(base + "/", folder), b"")
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                sys.exit("make_zip.py: %s is not a regular file" % path)
            with open(path, "rb") as source:
                archive.writestr(entry(base + "/" + name, path), source.read())


main()
