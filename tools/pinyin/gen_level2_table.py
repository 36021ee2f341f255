#!/usr/bin/env python3
"""Generates src/common/pinyin_table.inc: the initial letter of each GB2312 level-2
character (areas 56 to 87, lead bytes 0xD8 to 0xF7, 3008 positions in code order).

Run once by hand; the output is committed, so neither the build nor the tests need
this script or its data:

    apt-get install unicode-data      # Unihan_Readings.txt.bz2 (Debian package unicode-data)
    python3 tools/pinyin/gen_level2_table.py [path/to/Unihan_Readings.txt.bz2]

GB2312 bytes become characters through glibc's iconv (the iconv command), not Python's
own codec, so that the table and the runtime conversion agree.

Each character takes the first letter of its first kMandarin reading (upper case,
tone marks dropped). The table must agree with the established one that search codes
already stored in the databases were made with: the per-letter counts, the first and
last entries and the 41 radical forms, which stand as "[" because they have no reading
of their own. Where the first readings alone miss those counts, a few characters take
another of their recorded readings instead. Which ones is decided by a minimum-cost
assignment that prefers, in this order: the first kMandarin reading, a reading of the
modern standard dictionaries (kXHC1983, kTGHZ2013), any other kMandarin or kHanyuPinlu
reading, a kHanyuPinyin reading; ties go to the character earlier in code order. The
script prints every such choice and stops with an error when the checks fail.
"""

import bz2
import collections
import os
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'src', 'common', 'pinyin_table.inc')
DEFAULT_UNIHAN = '/usr/share/unicode/Unihan_Readings.txt.bz2'

LETTERS = 'ABCDEFGHJKLMNOPQRSTWXYZ'
EXPECTED_COUNTS = {
    'Y': 264, 'J': 227, 'L': 225, 'Z': 215, 'C': 188, 'S': 179, 'X': 167, 'Q': 161,
    'H': 143, 'G': 142, 'D': 142, 'B': 130, 'M': 130, 'T': 105, 'P': 100, 'K': 97,
    'W': 82, 'N': 82, 'F': 80, '[': 41, 'R': 41, 'A': 36, 'E': 26, 'O': 5,
}
EXPECTED_HEAD = 'CJWGNSPGCGNE[Y[B'      # 亍 丌 兀 丐 廿 卅 丕 亘 丞 鬲 孬 噩 丨 禺 丿 匕
EXPECTED_TAIL = 'CYXYQDLQCAFYWYXQHZ'    # 黜 黝 黠 黟 黢 黩 黧 黥 黪 黯 鼢 鼬 鼯 鼹 鼷 鼽 鼾 齄
RADICALS = ('丨 丿 丶 匚 刂 冂 亻 勹 亠 冫 冖 讠 卩 阝 廴 凵 艹 廾 扌 囗 彳 彡 犭 夂 饣 '
            '忄 丬 氵 宀 辶 彐 屮 纟 攵 灬 礻 肀 钅 疒 衤 虍').split()

TIER_STEP = 100000  # larger than any sum of code-order tie-breaks along one path


def level2_characters():
    raw = bytearray()
    for lead in range(0xD8, 0xF8):
        for trail in range(0xA1, 0xFF):
            raw += bytes((lead, trail))
    text = subprocess.run(['iconv', '-f', 'GB2312', '-t', 'UTF-8'], input=bytes(raw),
                          capture_output=True, check=True).stdout.decode('utf-8')
    if len(text) != 3008:
        sys.exit('iconv gave %d characters for 3008 level-2 positions' % len(text))
    return text


def initial(reading):
    return unicodedata.normalize('NFD', reading)[0].upper()


def read_unihan(path):
    fields = collections.defaultdict(dict)
    with bz2.open(path, 'rt', encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            code, field, value = line.rstrip('\n').split('\t')
            fields[chr(int(code[2:], 16))][field] = value
    return fields


def letter_costs(index, fields):
    """Letters a character may take, each with its cost (0 for the first reading)."""
    costs = {}

    def offer(reading, tier):
        letter = initial(reading)
        if letter not in LETTERS:
            return
        cost = 0 if tier == 0 else tier * TIER_STEP + index
        if letter not in costs or costs[letter] > cost:
            costs[letter] = cost

    mandarin = fields.get('kMandarin', '').split()
    if not mandarin:
        return None
    offer(mandarin[0], 0)
    for key in ('kXHC1983', 'kTGHZ2013'):
        for item in fields.get(key, '').split():
            offer(item.split(':')[1], 1)
    for reading in mandarin[1:]:
        offer(reading, 2)
    for item in fields.get('kHanyuPinlu', '').split():
        offer(item.split('(')[0], 2)
    for item in fields.get('kHanyuPinyin', '').split():
        for reading in item.split(':')[1].split(','):
            offer(reading, 3)
    return costs


def balance(table, choices, fixed):
    """Moves characters to other readings at least cost until the counts are met."""
    targets = {k: v for k, v in EXPECTED_COUNTS.items() if k != '['}
    while True:
        counts = collections.Counter(table)
        surplus = [l for l in LETTERS if counts[l] > targets[l]]
        if not surplus:
            return
        inf = float('inf')
        dist = {l: (0 if l in surplus else inf) for l in LETTERS}
        pred = {}
        for _ in range(len(LETTERS)):
            changed = False
            for i, costs in enumerate(choices):
                if costs is None or i in fixed:
                    continue
                a = table[i]
                if dist[a] == inf:
                    continue
                for b, cost in costs.items():
                    if b != a and dist[a] + cost - costs[a] < dist[b]:
                        dist[b] = dist[a] + cost - costs[a]
                        pred[b] = (i, a)
                        changed = True
            if not changed:
                break
        deficit = [l for l in LETTERS if counts[l] < targets[l] and dist[l] < inf]
        if not deficit:
            sys.exit('the recorded readings cannot meet the expected letter counts')
        letter = min(deficit, key=lambda l: (dist[l], l))
        moves = []
        while letter in pred:
            i, a = pred[letter]
            moves.append((i, letter))
            letter = a
        for i, b in moves:
            table[i] = b


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_UNIHAN
    unihan = read_unihan(path)
    chars = level2_characters()
    radicals = set(RADICALS)

    table, choices = [], []
    for i, ch in enumerate(chars):
        if ch in radicals:
            table.append('[')
            choices.append(None)
            continue
        costs = letter_costs(i, unihan.get(ch, {}))
        if not costs:
            sys.exit('no Mandarin reading for %s (U+%04X)' % (ch, ord(ch)))
        choices.append(costs)
        table.append(min(costs, key=lambda l: costs[l]))
    first = list(table)
    fixed = set(range(len(EXPECTED_HEAD))) | set(range(3008 - len(EXPECTED_TAIL), 3008))
    balance(table, choices, fixed)

    for i, (a, b) in enumerate(zip(first, table)):
        if a != b:
            f = unihan[chars[i]]
            print('%4d %s %s -> %s  kMandarin=%s kXHC1983=%s kHanyuPinyin=%s' % (
                i, chars[i], a, b, f.get('kMandarin'), f.get('kXHC1983'), f.get('kHanyuPinyin')))

    text = ''.join(table)
    counts = collections.Counter(text)
    if dict(counts) != EXPECTED_COUNTS:
        sys.exit('letter counts differ: %s' % dict(counts))
    if not text.startswith(EXPECTED_HEAD) or not text.endswith(EXPECTED_TAIL):
        sys.exit('first or last entries differ')
    if sorted(chars[i] for i, c in enumerate(text) if c == '[') != sorted(radicals):
        sys.exit('radical entries differ')

    with open(OUT, 'w', encoding='utf-8') as out:
        out.write('// Generated by tools/pinyin/gen_level2_table.py from the Unihan readings of the\n')
        out.write('// Debian package unicode-data; do not edit by hand.\n')
        out.write('// Initial letter of each GB2312 level-2 character, index (area - 56) * 94 + (position - 1);\n')
        out.write('// "[" marks the radical forms without a reading of their own.\n')
        for area in range(56, 88):
            row = text[(area - 56) * 94:(area - 55) * 94]
            out.write('    "%s" // %d (%02X)\n' % (row, area, area + 0xA0))
    print('wrote %s' % os.path.normpath(OUT))


if __name__ == '__main__':
    main()
