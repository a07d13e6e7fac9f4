#!/usr/bin/env python3
"""Rewrites a package CPack made so that its bytes follow from what it holds alone, whatever
the umask, the time zone and the file system of the build. The package build runs it on
each package (packaging/cpack/after_packages.cmake).

- A .zip: the members in the order of their names, each dated EPOCH (in UTC, as zip dates
  have no time zone of their own), folders and programs with mode 755 and other files 644,
  and no owner, access time or other extra field.
- A .deb: its three members with mode 644, as dpkg-deb writes them (CPack gives them the
  modes the umask leaves a new file).

    tools/normalize_package.py PACKAGE EPOCH
"""
import os
import sys
import time
import zipfile

ZipEpoch = 315532800  # 1980-01-01, the first date a zip can hold
ArMagic = b"!<arch>\n"
ArHeaderSize = 60
ArModeField = slice(40, 48)
ArSizeField = slice(48, 58)


def fixed_zip_member(info, date_time):
    member = zipfile.ZipInfo(info.filename, date_time)
    member.create_system = 3  # Unix, so that unzip keeps the modes
    folder = info.is_dir()
    executable = (info.external_attr >> 16) & 0o111
    mode = 0o040755 if folder else 0o100755 if executable else 0o100644
    member.external_attr = (mode << 16) | (0x10 if folder else 0)
    member.compress_type = zipfile.ZIP_STORED if folder else zipfile.ZIP_DEFLATED
    return member


def normalize_zip(path, epoch):
    date_time = time.gmtime(max(epoch, ZipEpoch))[:6]
    with zipfile.ZipFile(path) as source:
        members = [(info, source.read(info)) for info in source.infolist()]
    members.sort(key=lambda member: member[0].filename)
    rewritten = path + ".normalized"
    with zipfile.ZipFile(rewritten, "w") as target:
        for info, data in members:
            target.writestr(fixed_zip_member(info, date_time), data, compresslevel=9)
    os.replace(rewritten, path)


def normalize_deb(path):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    if not data.startswith(ArMagic):
        sys.exit(f"normalize_package: {path} is not an ar archive")
    at = len(ArMagic)
    while at + ArHeaderSize <= len(data):
        header = data[at:at + ArHeaderSize]
        data[at + ArModeField.start:at + ArModeField.stop] = b"100644".ljust(8)
        size = int(header[ArSizeField])
        at += ArHeaderSize + size + size % 2
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    if len(sys.argv) != 3 or not sys.argv[2].isdigit():
        sys.exit("usage: normalize_package.py PACKAGE EPOCH")
    package, epoch = sys.argv[1], int(sys.argv[2])
    if package.endswith(".zip"):
        normalize_zip(package, epoch)
    elif package.endswith(".deb"):
        normalize_deb(package)
    else:
        sys.exit(f"normalize_package: no fixed form for {package}")
