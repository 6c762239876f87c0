#!/usr/bin/env python3
"""Reference Rijndael and container vectors for the container tests.

Written from the published algorithm description (J. Daemen, V. Rijmen,
"AES Proposal: Rijndael", sections 4 and 5: state of 4 rows x Nb columns,
SubBytes / ShiftRow with offsets C1..C3 by Nb / MixColumn / AddRoundKey,
Nr = max(Nk, Nb) + 6, the key expansion with the Nk > 6 rule) and from
the container format for the modes, the padding and the container layout.
It is deliberately plain, byte by byte, and shares nothing with the C++
implementation (no round tables; the S-box comes from a brute-force field
inverse). SHA-256 is Python's hashlib.

Before writing anything it checks itself against FIPS-197 (Appendix B and
C.1 to C.3). Run it to regenerate the two vector files:

    python3 make_vectors.py            # writes rijndael_blocks.txt, containers.txt
"""

import hashlib
import os
import sys

# --- GF(2^8) and the S-box -------------------------------------------------


def gmul(a, b):
    p = 0
    for _ in range(8):
        if b & 1:
            p ^= a
        hi = a & 0x80
        a = (a << 1) & 0xFF
        if hi:
            a ^= 0x1B
        b >>= 1
    return p


def ginv(a):
    if a == 0:
        return 0
    for b in range(1, 256):
        if gmul(a, b) == 1:
            return b
    raise AssertionError


def affine(b):
    c = 0x63
    out = 0
    for i in range(8):
        bit = ((b >> i) ^ (b >> ((i + 4) % 8)) ^ (b >> ((i + 5) % 8)) ^
               (b >> ((i + 6) % 8)) ^ (b >> ((i + 7) % 8)) ^ (c >> i)) & 1
        out |= bit << i
    return out


SBOX = [affine(ginv(x)) for x in range(256)]
INV_SBOX = [0] * 256
for _x, _s in enumerate(SBOX):
    INV_SBOX[_s] = _x

SHIFTS = {4: (0, 1, 2, 3), 6: (0, 1, 2, 3), 8: (0, 1, 3, 4)}

# --- the cipher -------------------------------------------------------------


def key_expansion(key, nb):
    nk = len(key) // 4
    nr = max(nk, nb) + 6
    w = [list(key[4 * i:4 * i + 4]) for i in range(nk)]
    rcon = 1
    for i in range(nk, nb * (nr + 1)):
        temp = list(w[i - 1])
        if i % nk == 0:
            temp = temp[1:] + temp[:1]
            temp = [SBOX[b] for b in temp]
            temp[0] ^= rcon
            rcon = gmul(rcon, 2)
        elif nk > 6 and i % nk == 4:
            temp = [SBOX[b] for b in temp]
        w.append([a ^ b for a, b in zip(w[i - nk], temp)])
    # round key r: columns r*nb .. r*nb+nb-1
    return nr, [w[r * nb:(r + 1) * nb] for r in range(nr + 1)]


def to_state(block, nb):
    # state[row][col] = block[row + 4*col]
    return [[block[r + 4 * c] for c in range(nb)] for r in range(4)]


def from_state(state, nb):
    return bytes(state[r][c] for c in range(nb) for r in range(4))


def add_round_key(state, rk, nb):
    for c in range(nb):
        for r in range(4):
            state[r][c] ^= rk[c][r]


def shift_rows(state, nb, inverse=False):
    for r in range(1, 4):
        s = SHIFTS[nb][r]
        if inverse:
            s = nb - s
        state[r] = state[r][s:] + state[r][:s]


def mix_columns(state, nb, inverse=False):
    m = [0x0E, 0x0B, 0x0D, 0x09] if inverse else [0x02, 0x03, 0x01, 0x01]
    for c in range(nb):
        col = [state[r][c] for r in range(4)]
        for r in range(4):
            state[r][c] = (gmul(m[0], col[r]) ^ gmul(m[1], col[(r + 1) % 4]) ^
                           gmul(m[2], col[(r + 2) % 4]) ^ gmul(m[3], col[(r + 3) % 4]))


def encrypt_block(key, block):
    nb = len(block) // 4
    nr, rks = key_expansion(key, nb)
    st = to_state(block, nb)
    add_round_key(st, rks[0], nb)
    for rnd in range(1, nr + 1):
        st = [[SBOX[b] for b in row] for row in st]
        shift_rows(st, nb)
        if rnd != nr:
            mix_columns(st, nb)
        add_round_key(st, rks[rnd], nb)
    return from_state(st, nb)


def decrypt_block(key, block):
    # The straightforward inverse cipher (not the equivalent one).
    nb = len(block) // 4
    nr, rks = key_expansion(key, nb)
    st = to_state(block, nb)
    add_round_key(st, rks[nr], nb)
    for rnd in range(nr - 1, -1, -1):
        shift_rows(st, nb, inverse=True)
        st = [[INV_SBOX[b] for b in row] for row in st]
        add_round_key(st, rks[rnd], nb)
        if rnd != 0:
            mix_columns(st, nb, inverse=True)
    return from_state(st, nb)


# --- self-check against FIPS-197 --------------------------------------------

H = bytes.fromhex
FIPS = [
    ("2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
     "3925841d02dc09fbdc118597196a0b32"),  # Appendix B
    ("000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"),  # C.1
    ("000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"),  # C.2
    ("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"),  # C.3
]
for k, p, c in FIPS:
    assert encrypt_block(H(k), H(p)) == H(c), k
    assert decrypt_block(H(k), H(c)) == H(p), k

# --- container ---------------------------------------------------

PIECE = 384


def form_key(key_data, key_len):
    return bytes(key_data[i % len(key_data)] for i in range(key_len))


def signature(key, block_size, mode, padding):
    text = b"RIJNDAEL" + key + b"%d%d%d%d" % (block_size, len(key), mode, padding)
    text = text.split(b"\0", 1)[0]
    return hashlib.sha256(text).digest()


def xor(a, b):
    return bytes(x ^ y for x, y in zip(a, b))


def encrypt_data(key, chain, mode, data):
    bs = len(chain)
    out = b""
    for i in range(0, len(data), bs):
        blk = data[i:i + bs]
        if mode == 0:
            out += encrypt_block(key, blk)
        elif mode == 1:
            chain = encrypt_block(key, xor(chain, blk))
            out += chain
        else:
            chain = xor(encrypt_block(key, chain), blk)
            out += chain
    return out, chain


def make_container(key_data, chain, key_len, mode, padding, plain):
    bs = len(chain)
    key = form_key(key_data, key_len)
    out = signature(key, bs, mode, padding)
    for i in range(0, len(plain), PIECE):
        piece = plain[i:i + PIECE]
        if len(piece) < PIECE:
            padded = -(-len(piece) // bs) * bs
            n = padded - len(piece)
            piece += bytes([{0: 0, 1: 0x20, 2: n}[padding]]) * n
        enc, chain = encrypt_data(key, chain, mode, piece)
        out += enc
    return out


def plain_bytes(n, seed):
    return bytes((i * 31 + seed * 7 + 3) & 0xFF for i in range(n))


def hexs(b):
    return b.hex() if b else "-"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    # Block vectors: all nine key and block sizes, two keys and plains each.
    lines = ["# keylen blocksize key plain cipher (hex); made by make_vectors.py"]
    for kl in (16, 24, 32):
        for bl in (16, 24, 32):
            for variant in range(2):
                if variant == 0:
                    key = bytes(range(kl))
                    pt = bytes((0x11 * i) & 0xFF for i in range(bl))
                else:
                    key = bytes((0xA5 ^ (i * 13)) & 0xFF for i in range(kl))
                    pt = bytes((0xF0 - 7 * i) & 0xFF for i in range(bl))
                ct = encrypt_block(key, pt)
                assert decrypt_block(key, ct) == pt
                lines.append("%d %d %s %s %s" % (kl, bl, key.hex(), pt.hex(), ct.hex()))
    with open(os.path.join(here, "rijndael_blocks.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")

    # Container vectors: every key size x block size x mode x padding.
    key_datas = [b".p..ov.#.58061", b"abc", b"k\x00y-zero-inside", b"\x01"]
    sizes = [0, 1, 5, 16, 23, 31, 48, 100, 383, 384, 385, 401, 800]
    lines = ["# keydata chain keylen blocksize mode padding plain container (hex, - = empty);",
             "# made by make_vectors.py"]
    n = 0
    for kl in (16, 24, 32):
        for bl in (16, 24, 32):
            for mode in (0, 1, 2):
                for padding in (0, 1, 2):
                    kd = key_datas[n % len(key_datas)]
                    chain = bytes(bl) if n % 3 == 0 else bytes((n + 5 * i) & 0xFF for i in range(bl))
                    plain = plain_bytes(sizes[n % len(sizes)], n)
                    cont = make_container(kd, chain, kl, mode, padding, plain)
                    lines.append("%s %s %d %d %d %d %s %s" % (hexs(kd), hexs(chain), kl, bl, mode,
                                                              padding, hexs(plain), hexs(cont)))
                    n += 1
    with open(os.path.join(here, "containers.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    print("self-check passed; vectors written", file=sys.stderr)


if __name__ == "__main__":
    main()
