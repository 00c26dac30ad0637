#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Reference values for RandomUpTo, written apart from the C++ code.

Python's unbounded integers compute the scaled result directly as
((z * 2^32 + y) * (n + 1)) >> 64, which checks the two-part 64-bit form of the runtime.
Prints the C++ table rows that tests/process/process_test.cpp holds.
"""

MASK = 0xFFFFFFFF
PAIRS = 17


def rotl(value, bits):
    return ((value << bits) | (value >> (32 - bits))) & MASK


class Ranrot:
    def __init__(self, seed):
        words = []
        s = seed & MASK
        for _ in range(2 * PAIRS):
            s = (s * 0xAC564B05 + 1) & MASK
            words.append(s)
        # words[2k] is the first word of pair k, words[2k + 1] its second word.
        self.pairs = [[words[2 * k], words[2 * k + 1]] for k in range(PAIRS)]
        self.p1 = 0
        self.p2 = 10
        for _ in range(31):
            self.step()

    def step(self):
        a, b = self.pairs[self.p1], self.pairs[self.p2]
        z = (rotl(a[0], 19) + b[0]) & MASK
        y = (rotl(a[1], 27) + b[1]) & MASK
        self.pairs[self.p1] = [y, z]
        self.p1 = (self.p1 - 1) % PAIRS
        self.p2 = (self.p2 - 1) % PAIRS
        return z, y

    def up_to(self, n):
        z, y = self.step()
        if n < 0:
            return -2147483648
        return (((z << 32) | y) * (n + 1)) >> 64


SEED = 20260101
LIMITS = [2147483647, 0, 1, 22, 99, 799, 599, 1000, -1, 65535, 2147483647, 7,
          123456789, 3, 1400, -2147483648, 500, 2147483646, 10, 1]


def main():
    generator = Ranrot(SEED)
    print(f"// seed {SEED}")
    for n in LIMITS:
        print(f"    {{{n}, {generator.up_to(n)}}},")


if __name__ == "__main__":
    main()
