#!/usr/bin/env python3
"""Writes a benchmark payload: COUNT files totalling about SIZE_MB megabytes,
half text-like (words from a small vocabulary, compresses well) and half
random bytes (does not compress), with sizes spread from a few bytes to
about four times the mean."""
import os
import random
import sys

out_dir, size_mb, count = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
rng = random.Random(20261208)
words = [w.encode() for w in (
    "setup install folder registry key value the of and file program shortcut "
    "uninstall windows system service feature component version language page "
    "wizard next back cancel finish license destination ready progress").split()]
mean = size_mb * 1024 * 1024 / count
os.makedirs(out_dir, exist_ok=True)
for i in range(count):
    size = int(rng.expovariate(1.0 / mean)) + 1
    path = os.path.join(out_dir, "f%05d.%s" % (i, "txt" if i % 2 == 0 else "bin"))
    with open(path, "wb") as f:
        if i % 2 == 0:
            parts, n = [], 0
            while n < size:
                line = b" ".join(rng.choice(words) for _ in range(12)) + b"\r\n"
                parts.append(line)
                n += len(line)
            f.write(b"".join(parts)[:size])
        else:
            f.write(rng.randbytes(size))
