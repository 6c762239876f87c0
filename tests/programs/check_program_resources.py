#!/usr/bin/python3
"""Checks a Windows program's resources: the manifest's execution level,
compatibility and DPI entries, the version strings and the icon.

Usage: check_program_resources.py VERSION PROGRAM.exe...
Prints what is wrong and exits 1, or exits 0 when every program is right.
"""
import re
import sys

import pefile

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
VISTA = "e2011457-1546-43c5-a5fe-008deee3d3f0"
SEVEN = "35138b9a-5d96-4fbd-8e2d-a2440225f93a"
EIGHT = "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38"


def resources(pe, kind):
    """The data of every resource of one type, in every language."""
    found = []
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id != kind:
            continue
        for name in entry.directory.entries:
            for lang in name.directory.entries:
                s = lang.data.struct
                found.append((name.id, pe.get_data(s.OffsetToData, s.Size)))
    return found


def check(path, version):
    problems = []
    pe = pefile.PE(path)

    manifests = resources(pe, RT_MANIFEST)
    if len(manifests) != 1 or manifests[0][0] != 1:
        problems.append("expected one manifest with id 1, found %d" % len(manifests))
    else:
        text = manifests[0][1].decode("utf-8")
        level = re.findall(r'requestedExecutionLevel\s+level="([^"]+)"', text)
        if level != ["requireAdministrator"]:
            problems.append("execution level %s" % level)
        os_ids = sorted(i.lower() for i in re.findall(r'supportedOS\s+Id="\{([^}]+)\}"', text))
        if os_ids != sorted([VISTA, SEVEN, EIGHT]):
            problems.append("supported systems %s (want Vista, 7 and 8 only)" % os_ids)
        if not re.search(r"<dpiAware[^>]*>\s*false\s*</dpiAware>", text):
            problems.append("not declared unaware of the screen's DPI")

    strings = {}
    for info in getattr(pe, "FileInfo", []):
        for block in info:
            for table in getattr(block, "StringTable", []):
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    want = {"ProductName": "Quillon Setup", "ProductVersion": version, "FileVersion": version}
    for key, value in want.items():
        if strings.get(key) != value:
            problems.append("%s is %r, want %r" % (key, strings.get(key), value))
    for key in ("FileDescription", "LegalCopyright", "CompanyName", "OriginalFilename"):
        if not strings.get(key):
            problems.append("%s is missing" % key)
    fixed = pe.VS_FIXEDFILEINFO[0] if getattr(pe, "VS_FIXEDFILEINFO", None) else None
    quad = [int(p) for p in version.split(".")] + [0]
    if fixed is None or [fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
                         fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF] != quad[:4]:
        problems.append("fixed file version does not match %s" % version)

    groups = resources(pe, RT_GROUP_ICON)
    icons = {name for name, _ in resources(pe, RT_ICON)}
    if len(groups) != 1:
        problems.append("expected one icon group, found %d" % len(groups))
    else:
        data = groups[0][1]
        count = int.from_bytes(data[4:6], "little")
        sizes = set()
        for i in range(count):
            entry = data[6 + 14 * i: 20 + 14 * i]
            sizes.add(entry[0] or 256)
            if int.from_bytes(entry[12:14], "little") not in icons:
                problems.append("icon group names a missing image")
        if not {16, 32, 48} <= sizes:
            problems.append("icon sizes %s, want 16, 32 and 48" % sorted(sizes))
    return problems


def main():
    version = sys.argv[1]
    failed = False
    for path in sys.argv[2:]:
        for problem in check(path, version):
            print("%s: %s" % (path, problem))
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
