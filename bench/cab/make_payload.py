#!/usr/bin/env python3
"""Writes a benchmark payload: COUNT files totalling about SIZE_MB megabytes,
with sizes spread from a few bytes to about four times the mean.

usage: make_payload.py OUT_DIR SIZE_MB COUNT [TEXT,RANDOM,MIXED [PER_FOLDER]]

The mix gives the percentages of text-like files (words from a small
vocabulary, compress well), random files (do not compress) and mixed files
(text and random runs in turn); without it half are text, half random.
With PER_FOLDER the files lie in subfolders d000, d001, ... of that many
files each, else all in OUT_DIR."""
import os
import random
import sys

out_dir, size_mb, count = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
mix = [int(p) for p in sys.argv[4].split(",")] if len(sys.argv) > 4 else [50, 50, 0]
per_folder = int(sys.argv[5]) if len(sys.argv) > 5 else 0
if len(mix) != 3 or sum(mix) != 100 or min(mix) < 0:
    sys.exit("make_payload.py: the mix is three percentages that add up to 100")
rng = random.Random(20261208)
words = [w.encode() for w in (
    "setup install folder registry key value the of and file program shortcut "
    "uninstall windows system service feature component version language page "
    "wizard next back cancel finish license destination ready progress").split()]
mean = size_mb * 1024 * 1024 / count


def text(size):
    parts, n = [], 0
    while n < size:
        line = b" ".join(rng.choice(words) for _ in range(12)) + b"\r\n"
        parts.append(line)
        n += len(line)
    return b"".join(parts)[:size]


def mixed(size):
    parts, n = [], 0
    while n < size:
        run = rng.randint(512, 16384)
        parts.append(text(run) if len(parts) % 2 == 0 else rng.randbytes(run))
        n += run
    return b"".join(parts)[:size]


# Each file's kind from its place in a cycle of 100, so every slice of the
# payload has the same mix.
kinds = ["txt"] * mix[0] + ["bin"] * mix[1] + ["mix"] * mix[2]
os.makedirs(out_dir, exist_ok=True)
for i in range(count):
    size = int(rng.expovariate(1.0 / mean)) + 1
    kind = kinds[(i * 37) % 100] if len(sys.argv) > 4 else ("txt" if i % 2 == 0 else "bin")
    folder = os.path.join(out_dir, "d%03d" % (i // per_folder)) if per_folder else out_dir
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "f%05d.%s" % (i, kind)), "wb") as f:
        if kind == "txt":
            f.write(text(size))
        elif kind == "bin":
            f.write(rng.randbytes(size))
        else:
            f.write(mixed(size))
