#!/usr/bin/env python3
"""Fails when an include in src/ runs against the layers.

programs -> app -> pages, engine -> archive, container, web, sysinfo ->
platform interfaces. A layer includes only itself and the layers below;
pages and engine do not include each other, nor do the units of the floor
above platform. The backends (platform/win32, platform/sim) are included
only by themselves and by programs/, and operating-system headers only
under platform/win32 and in programs/ (setup.exe's WinMain).
"""
import pathlib
import re
import sys

RANK = {"programs": 5, "app": 4, "pages": 3, "engine": 3, "archive": 2, "container": 2,
        "web": 2, "sysinfo": 2, "platform": 1}
BACKENDS = ("win32", "sim")
OS_HEADERS = re.compile(r'#include <(windows|winsock2?|wininet|shlobj|shellapi|objbase|'
                        r'commctrl|richedit|olectl|ocidl|mmsystem|intrin)\.h>', re.I)
INCLUDE = re.compile(r'#include "([a-z_]+)/([^"]+)"')


def layer_of(parts):
    layer = parts[1]
    backend = parts[2] if layer == "platform" and len(parts) > 3 else None
    return layer, backend if backend in BACKENDS else None


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    problems = []
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(root)
        layer, backend = layer_of(rel.parts)
        text = path.read_text(errors="replace")
        if OS_HEADERS.search(text) and backend != "win32" and layer != "programs":
            problems.append(f"{rel}: operating-system header outside platform/win32")
        for target, rest in INCLUDE.findall(text):
            if target not in RANK:
                continue
            target_backend = rest.split("/")[0] if target == "platform" else None
            if target_backend in BACKENDS:
                if layer != "programs" and backend != target_backend:
                    problems.append(f"{rel}: includes the backend {target}/{rest}")
                continue
            if layer not in RANK:
                continue
            if RANK[target] > RANK[layer] or (RANK[target] == RANK[layer] and target != layer):
                problems.append(f"{rel}: {layer}/ includes {target}/{rest}")
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 1
    print("layers: every include runs downwards")
    return 0


if __name__ == "__main__":
    sys.exit(main())
