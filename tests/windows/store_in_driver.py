#!/usr/bin/python3
"""store_in_driver.py SOURCE.DBF DRIVER TARGET.DBF

Writes TARGET as Horalia's table engine writes SOURCE (a cp1252 dBase IV or
level 7 table without index) when it is set to another language driver:
the driver byte, for level 7 the driver name, and every text field's bytes
in that driver's code page. DRIVER is 437, 850 or 1252."""

import struct
import sys

DRIVERS = {'437': (0x01, b'DB437US0', 'cp437'), '850': (0x02, b'DB850US0', 'cp850'),
           '1252': (0x57, b'DBWINUS0', 'cp1252')}


def fields_of(data, level7):
    start, size = (68, 48) if level7 else (32, 32)
    header_length = struct.unpack_from('<H', data, 8)[0]
    fields, offset, at = [], 1, start
    while at < header_length and data[at] not in (0x0D, 0x0A):
        kind = chr(data[at + (32 if level7 else 11)])
        width = data[at + (33 if level7 else 16)]
        fields.append((kind, offset, width))
        offset += width
        at += size
    return fields


def main(source, driver, target):
    byte, name, codec = DRIVERS[driver]
    data = bytearray(open(source, 'rb').read())
    level7 = (data[0] & 0x07) == 4
    count, header_length, record_length = struct.unpack_from('<IHH', data, 4)
    data[29] = byte
    if level7:
        data[32:64] = name.ljust(32, b'\0')
    for row in range(count):
        base = header_length + row * record_length
        for kind, offset, width in fields_of(data, level7):
            if kind != 'C':
                continue
            text = bytes(data[base + offset:base + offset + width]).decode('cp1252')
            data[base + offset:base + offset + width] = text.encode(codec)
    open(target, 'wb').write(bytes(data))


if __name__ == '__main__':
    if len(sys.argv) != 4 or sys.argv[2] not in DRIVERS:
        sys.exit(__doc__)
    main(*sys.argv[1:])
