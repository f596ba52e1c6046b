#!/usr/bin/python3
"""Cuts the game's fonts down to the characters it can draw, for the browser
build, where every byte is a download.

The characters: every cell of assets/localization/lang.tsv, printable ASCII
(numbers, units A-Z, "Lv.", "x", "(Max)", ...) and the non-ASCII characters of
string literals in src/ (number units written in code). Out come:
  NotoSansCJK-game.ttc  the Korean, Japanese and Chinese faces (indices 0, 1, 2,
                        as the game picks them by script), all on that set
  NotoSans-game.ttf     the fallback, for the letters the CJK font lacks (Ukrainian i,
                        yi, ye, ghe), with every other letter of the texts it has
and `--check` proves every character has a glyph in one of the two.
"""
import argparse
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

CJK_TTC = "/usr/share/fonts/opentype/noto/NotoSansCJK-{weight}.ttc"
FALLBACK_TTF = "/usr/share/fonts/truetype/noto/NotoSans-{weight}.ttf"
# Faces in the order the game numbers them: Korean, Japanese, Chinese.
CJK_FACES = ("Noto Sans CJK KR", "Noto Sans CJK JP", "Noto Sans CJK SC")


def drawn(c):
    """Line breaks and other controls are never drawn, so need no glyph."""
    o = ord(c)
    return not (o < 0x20 or o == 0x7F or 0x80 <= o < 0xA0 or o in (0xFEFF, 0x200B))


def text_chars(repo):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    tsv = (repo / "assets/localization/lang.tsv").read_text(encoding="utf-8")
    for line in tsv.splitlines():
        for cell in line.split("\t"):
            # The table writes line breaks as \n.
            chars.update(cell.replace("\\n", "\n"))
    for p in sorted((repo / "src").rglob("*")):
        if p.suffix not in (".cpp", ".h"):
            continue
        src = re.sub(r"/\*.*?\*/", "", p.read_text(encoding="utf-8"), flags=re.S)
        for line in src.splitlines():
            line = re.sub(r"^\s*//.*", "", line)
            for lit in re.findall(r'"((?:[^"\\]|\\.)*)"', line):
                chars.update(c for c in lit if ord(c) > 0x7F)
    return {c for c in chars if drawn(c)}


def cmap_of(font):
    return set(font.getBestCmap())


def cut(font, codepoints):
    opts = subset.Options()
    # SDL_ttf is built without HarfBuzz: it maps characters through cmap and
    # never applies OpenType layout, so those glyph variants would be dead weight.
    opts.layout_features = []
    opts.name_IDs = ["*"]
    opts.notdef_outline = True
    opts.hinting = False  # drawn scaled anyway; hints are a third of the bytes
    opts.desubroutinize = False
    s = subset.Subsetter(opts)
    s.populate(unicodes=codepoints)
    s.subset(font)


def cjk_faces(weight):
    coll = TTCollection(CJK_TTC.format(weight=weight))
    by_name = {f["name"].getDebugName(1): i for i, f in enumerate(coll.fonts)}
    return coll, [by_name[n] for n in CJK_FACES]


def build(repo, out, weight):
    chars = text_chars(repo)
    cps = sorted(ord(c) for c in chars)
    coll, idx = cjk_faces(weight)
    faces = [coll.fonts[i] for i in idx]
    have = cmap_of(faces[0])
    for f in faces:
        cut(f, [c for c in cps if c in have])
    coll.fonts = faces
    out.mkdir(parents=True, exist_ok=True)
    cjk_out = out / f"NotoSansCJK-game-{weight}.ttc"
    coll.save(cjk_out)
    rest = [c for c in cps if c not in have]
    fb_out = out / f"NotoSans-game-{weight}.ttf"
    fb = TTFont(FALLBACK_TTF.format(weight=weight))
    # The game draws a whole text in the fallback when it has more of its
    # letters: it keeps every letter of the texts it has, not only the ones
    # the CJK font lacks.
    fb_have = cmap_of(fb)
    cut(fb, [c for c in cps if c in fb_have])
    fb.save(fb_out)
    print(f"{len(cps)} characters, {len(rest)} from the fallback: "
          f"{cjk_out.name} {cjk_out.stat().st_size} B, {fb_out.name} {fb_out.stat().st_size} B")


def check(repo, out, weight):
    """Every drawn character of the texts must have a glyph in a cut face."""
    chars = text_chars(repo)
    coll = TTCollection(out / f"NotoSansCJK-game-{weight}.ttc")
    fb = cmap_of(TTFont(out / f"NotoSans-game-{weight}.ttf"))
    bad = 0
    for i, face in enumerate(coll.fonts):
        have = cmap_of(face) | fb
        missing = sorted(c for c in chars if ord(c) not in have)
        if missing:
            bad += 1
            print(f"face {i} ({CJK_FACES[i]}) lacks {len(missing)}: "
                  + " ".join(f"U+{ord(c):04X}{c}" for c in missing[:40]))
    print(f"{weight}: {len(chars)} characters checked in {len(coll.fonts)} faces: "
          + ("all have glyphs" if not bad else "MISSING glyphs"))
    return bad == 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--repo", type=pathlib.Path, required=True)
    ap.add_argument("--out", type=pathlib.Path, required=True)
    ap.add_argument("--check", action="store_true", help="only check an earlier cut")
    a = ap.parse_args()
    ok = True
    for weight in ("Regular", "Bold"):
        if not a.check:
            build(a.repo, a.out, weight)
        ok = check(a.repo, a.out, weight) and ok
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
