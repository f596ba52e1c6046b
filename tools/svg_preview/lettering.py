#!/usr/bin/env python3
# Builds the lettered sprites (title logos, challenge and stage banners) as
# plain stroked paths, since the game's SVG loader draws no <text>.
# Run from the repository root: python3 tools/svg_preview/lettering.py
#
# Glyphs are chunky strokes on a 100-unit em (y down, 0 = top). Each text is
# drawn four times: a soft drop shadow, a dark outline, the coloured body
# (a top-to-bottom gradient per glyph) and a thin gloss line.

import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites")
DARK = "#1D1A2E"

# name: (advance, stroke width, [path, ...]); a path may be (path, transform)
LATIN = {
    "A": (70, 20, ["M6 98L35 6L64 98M18 64H52"]),
    "B": (62, 20, ["M10 50V4H32C56 4 56 50 32 50H10V96H36C62 96 62 50 36 50"]),
    "C": (62, 20, ["M56 16C46 2 8 0 8 50C8 100 46 98 56 84"]),
    "D": (64, 20, ["M10 4V96H28C62 96 62 4 28 4Z"]),
    "E": (58, 20, ["M52 4H10V96H52M10 50H44"]),
    "G": (66, 20, ["M58 16C48 2 8 0 8 50C8 100 52 100 58 80V56H38"]),
    "H": (66, 20, ["M10 2V98M56 2V98M10 50H56"]),
    "I": (22, 20, ["M11 2V98"]),
    "L": (54, 20, ["M10 2V96H50"]),
    "M": (78, 20, ["M8 98V4L39 62L70 4V98"]),
    "N": (66, 20, ["M10 98V4L56 96V2"]),
    "O": (70, 20, ["M35 4C4 4 4 96 35 96C66 96 66 4 35 4Z"]),
    "R": (64, 20, ["M10 98V4H34C62 4 62 54 34 54H10M34 54L58 98"]),
    "S": (60, 20, ["M52 16C42 2 8 2 10 28C12 52 52 46 52 72C52 100 14 100 6 82"]),
    "T": (64, 20, ["M4 6H60M32 6V98"]),
    "U": (66, 20, ["M10 2V62C10 100 56 100 56 62V2"]),
    "W": (84, 20, ["M4 4L20 96L42 36L64 96L80 4"]),
    " ": (30, 20, []),
}

# Hangul syllable blocks, each built from its jamo.
O_MID = "M8 50a24 26 0 1 0 48 0a24 26 0 1 0 -48 0"  # initial ieung, no final
O_TOP = "M10 30a20 20 0 1 0 40 0a20 20 0 1 0 -40 0"  # initial ieung over a final
RIEUL_BOTTOM = "M18 64H84V80H18V96H86"
MIEUM_BOTTOM = "M18 68H84V96H18Z"
NIEUN_BOTTOM = "M18 64V94H88"
HANGUL = {
    "아": (100, 13, [O_MID, "M76 4V96M76 50H96"]),
    "이": (100, 13, [O_MID, "M80 4V96"]),
    "언": (100, 13, [O_TOP, "M84 2V58M60 30H84", NIEUN_BOTTOM]),
    "암": (100, 13, ["M8 30a20 20 0 1 0 40 0a20 20 0 1 0 -40 0", "M70 2V58M70 30H92", MIEUM_BOTTOM]),
    "덤": (100, 13, ["M50 8H14V52H50", "M86 2V58M64 30H86", MIEUM_BOTTOM]),
    "벨": (100, 13, ["M12 6V52H46V6M12 29H46", "M68 2V58M88 2V58M56 30H68", RIEUL_BOTTOM]),
    "챌": (100, 13, ["M30 2V10M8 16H52M30 16L10 54M30 16L50 54", "M64 2V58M88 2V58M64 30H88", RIEUL_BOTTOM]),
    "린": (100, 13, ["M12 6H48V29H12V52H50", "M82 2V58", NIEUN_BOTTOM]),
    "지": (100, 13, ["M10 12H58M34 12L8 90M34 12L60 90", "M84 4V96"]),
    "팔": (100, 13, ["M8 8H56M8 52H56M22 8V52M42 8V52", "M74 2V58M74 30H94", RIEUL_BOTTOM]),
    "씨": (100, 13, ["M20 12L6 88M20 12L34 88M54 12L40 88M54 12L68 88", "M86 4V96"]),
    "름": (100, 13, ["M18 2H82V19H18V36H84", "M6 54H94", "M18 70H82V98H18Z"]),
    "대": (100, 13, ["M50 10H12V88H52", "M66 2V98M88 2V98M66 50H88"]),
    "회": (100, 13, ["M30 2H50M12 12H68M40 22a16 14 0 1 0 0.1 0", "M40 52V66M6 70H74", "M88 2V98"]),
}

DAKUTEN = "M84 -2L90 12M96 -6L102 8"
KANA = {
    "ア": (96, 14, ["M8 12H86C82 30 70 42 56 50", "M46 32C48 60 38 82 18 96"]),
    "イ": (96, 14, ["M72 4C58 30 34 50 8 62", "M50 38V98"]),
    "ン": (96, 14, ["M14 16L34 30", "M12 92C48 84 76 58 90 18"]),
    "ー": (96, 14, ["M6 52H90"]),
    "ム": (96, 14, ["M42 4C34 36 22 64 10 84C40 82 66 80 86 76", "M66 56L88 96"]),
    "ダ": (100, 14, ["M40 4C32 24 22 36 8 46", "M36 18H78C70 54 50 80 18 98", "M28 46C44 52 56 60 64 70", DAKUTEN]),
    "ベ": (100, 14, ["M4 62L34 28L92 88", "M72 10L78 24M86 6L92 20"]),
    "ル": (96, 14, ["M30 12C32 54 26 80 8 96", "M56 8V92C70 84 84 72 94 56"]),
    "チ": (96, 14, ["M80 6C60 14 40 18 18 20", "M6 46H90", "M48 20C50 58 40 82 20 98"]),
    "ャ": (80, 14, [("M14 52C44 40 74 34 88 42C84 54 74 62 66 68M40 28L58 98", "translate(6 28) scale(.72)")]),
    "レ": (96, 14, ["M22 6V90C52 84 78 64 92 40"]),
    "ジ": (100, 14, ["M12 12L28 24", "M6 40L22 52", "M10 96C46 88 72 62 86 30", "M80 -2L86 12M92 -6L98 8"]),
    "ス": (96, 14, ["M12 12H78C70 44 44 76 8 96", "M50 58L90 92"]),
    "リ": (96, 14, ["M24 8V60", "M72 4V50C72 76 58 90 34 98"]),
    "グ": (100, 14, ["M40 4C32 26 20 40 8 50", "M36 20H78C72 58 52 82 18 98", "M86 -2L92 12M98 -6L104 8"]),
}

GLYPHS = {**LATIN, **HANGUL, **KANA}


def line_width(text, gap):
    return sum(GLYPHS[c][0] for c in text) + gap * (len(text) - 1)


def build(name, w, h, lines, outline=16, shadow=(5, 9), gloss=True):
    """lines: [(text, em_px, top_colour, bottom_colour, centre_y)]"""
    defs, layers = [], {"shadow": [], "outline": [], "body": [], "gloss": []}
    for i, (text, em, top, bottom, cy) in enumerate(lines):
        k = em / 100.0
        gap = 14
        total = line_width(text, gap) * k
        x = (w - total) / 2
        y = cy - em / 2
        gid = f"g{i}"
        defs.append(f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="100" gradientUnits="userSpaceOnUse">'
                    f'<stop offset="0%" stop-color="{top}"/><stop offset="100%" stop-color="{bottom}"/></linearGradient>')
        for ch in text:
            adv, sw, paths = GLYPHS[ch]
            for p in paths:
                d, tf = (p, "") if isinstance(p, str) else p
                inner = f' transform="{tf}"' if tf else ""
                place = f"translate({x:.1f} {y:.1f}) scale({k:.4f})"
                ol = sw + 2 * outline / k
                layers["shadow"].append(f'<path transform="translate({shadow[0]} {shadow[1]}) {place}" d="{d}" stroke-width="{ol:.1f}"/>'
                                        if not tf else f'<g transform="translate({shadow[0]} {shadow[1]}) {place}"><path{inner} d="{d}" stroke-width="{ol:.1f}"/></g>')
                layers["outline"].append(f'<g transform="{place}"><path{inner} d="{d}" stroke-width="{ol:.1f}"/></g>')
                layers["body"].append(f'<g transform="{place}"><path{inner} d="{d}" stroke-width="{sw}" stroke="url(#{gid})"/></g>')
                if gloss:
                    layers["gloss"].append(f'<g transform="{place}"><path{inner} d="{d}" stroke-width="{sw * 0.28:.1f}"/></g>')
            x += (adv + gap) * k
    cap = 'fill="none" stroke-linecap="round" stroke-linejoin="round"'
    body = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
    body += "<defs>" + "".join(defs) + "</defs>\n"
    body += f'<g {cap} stroke="{DARK}" stroke-opacity=".45">\n' + "\n".join(layers["shadow"]) + "\n</g>\n"
    body += f'<g {cap} stroke="{DARK}">\n' + "\n".join(layers["outline"]) + "\n</g>\n"
    body += f'<g {cap}>\n' + "\n".join(layers["body"]) + "\n</g>\n"
    if gloss:
        body += f'<g {cap} stroke="#fff" stroke-opacity=".45">\n' + "\n".join(layers["gloss"]) + "\n</g>\n"
    body += "</svg>\n"
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(body)


GOLD = ("#FFF3B0", "#FF9F4E")
BLUE = ("#BFEFFF", "#3D8BFF")
WHITE = ("#FFFFFF", "#B9C3E6")
RED = ("#FFB0B8", "#E5484D")

# Title logos, 1000 x 600 each: the game's name in Korean, English and Japanese.
build("TitleText_EN", 1000, 600, [("IRON", 250, *GOLD, 172), ("ARM", 250, *BLUE, 418)], outline=22, shadow=(7, 12))
build("TitleText_KR", 1000, 600, [("아이언", 260, *GOLD, 170), ("암", 260, *BLUE, 420)], outline=22, shadow=(7, 12))
build("TitleText_JP", 1000, 600, [("アイアン", 212, *GOLD, 165), ("アーム", 212, *BLUE, 425)], outline=22, shadow=(7, 12))
# Dumbbell-challenge scoreboard title, 760 x 180.
build("ChallengeBgText_EN", 760, 180, [("DUMBBELL", 66, *WHITE, 52), ("CHALLENGE", 66, *GOLD, 130)], outline=9, shadow=(3, 5))
build("ChallengeBgText_KR", 760, 180, [("덤벨 챌린지", 116, *GOLD, 90)], outline=11, shadow=(3, 5))
build("ChallengeBgText_JP", 760, 180, [("ダンベル", 66, *WHITE, 52), ("チャレンジ", 66, *GOLD, 130)], outline=9, shadow=(3, 5))
# Street-festival signboard of stage 1, 688 x 188.
build("Fight02BgText_EN", 688, 188, [("ARM", 68, *RED, 52), ("WRESTLING", 68, *RED, 136)], outline=9, shadow=(3, 5))
build("Fight02BgText_KR", 688, 188, [("팔씨름 대회", 112, *RED, 94)], outline=10, shadow=(3, 5))
build("Fight02BgText_JP", 688, 188, [("アームレスリング", 76, *RED, 94)], outline=9, shadow=(3, 5))
print("lettering written to", os.path.normpath(OUT))
