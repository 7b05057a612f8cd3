"""The rules as this game plays them, for the How to play screen: a title, a short text
and a small picture per rule, drawn with the engine's shapes inside a 100 x 100 frame
(positions relative to its centre)."""

RED, GREEN, BLUE, YELLOW = "#E53935", "#43A047", "#1E88E5", "#F9A825"
INK, GREY, GOLD = "#212121", "#90A4AE", "#FFB300"


def part(shape, at, size, color, **fields):
    return {"shape": shape, "at": at, "size": size, "color": color, "fields": fields}


def pips(values_at):
    """A white die face showing six at `values_at` (its centre)."""
    x, y = values_at
    parts = [part("roundrect", (x, y), (40, 40), "#FFFFFF", cornerRadius=8, outline=INK,
                  outlineWidth=2)]
    for dx in (-9, 9):
        for dy in (-11, 0, 11):
            parts.append(part("circle", (x + dx, y + dy), (7, 7), INK))
    return parts


RULES = [
    {"title": "Out of the yard on a six",
     "text": "A piece leaves its yard only when you roll a six. Roll, then tap a "
             "highlighted piece to move it.",
     "picture": pips((-22, -18)) + [part("pawn", (24, 18), (36, 44), RED, outline=INK,
                                          outlineWidth=2)]},
    {"title": "Exact roll into the house",
     "text": "Pieces run once round the board and up their colour's column. Entering "
             "the house needs the exact number: no overshooting.",
     "picture": [part("rect", (0, 30 - 18 * k), (30, 18), RED if k < 4 else "#FFFFFF",
                      outline=INK, outlineWidth=1) for k in range(4)]
                + [part("triangle", (0, -38), (34, 22), RED, outline=INK, outlineWidth=2)]},
    {"title": "Captures",
     "text": "End your move on a square held by another colour and its pieces go back "
             "to their yard.",
     "picture": [part("pawn", (-18, 0), (34, 42), BLUE, outline=INK, outlineWidth=2),
                 part("pawn", (20, 8), (34, 42), RED, outline=INK, outlineWidth=2),
                 # The captured piece heads back to its yard.
                 part("rect", (-4, -34), (26, 5), INK),
                 part("triangle", (-22, -34), (14, 14), INK, rotation=-90)]},
    {"title": "Star squares are safe",
     "text": "Nobody is captured on a Star square, so pieces of different colours may "
             "share it.",
     "picture": [part("rect", (0, 0), (70, 70), "#ECEFF1", outline=INK, outlineWidth=2),
                 part("star", (0, 0), (56, 56), GREY, outline=INK, outlineWidth=2)]},
    {"title": "Extra rolls",
     "text": "Roll again after moving with a six, after a capture, and when a piece "
             "reaches the house.",
     "picture": pips((-20, 0)) + [part("ring", (26, 0), (34, 34), GOLD, outlineWidth=6),
                                   part("triangle", (40, -14), (14, 14), GOLD, rotation=90)]},
    {"title": "Two or three colours",
     "text": "Two: the first with all four pieces home wins. Three: the first home "
             "sits out, and the match ends when a second colour finishes.",
     "picture": [part("star", (0, -6), (60, 60), GOLD, outline=INK, outlineWidth=2),
                 part("rect", (0, 34), (60, 10), INK)]},
    {"title": "Four colours",
     "text": "Each colour that brings all four pieces home takes the next place; the "
             "match ends when only one colour is left to finish.",
     "picture": [part("pawn", (-22, -20), (28, 34), RED, outline=INK, outlineWidth=1),
                 part("pawn", (22, -20), (28, 34), BLUE, outline=INK, outlineWidth=1),
                 part("pawn", (-22, 22), (28, 34), YELLOW, outline=INK, outlineWidth=1),
                 part("pawn", (22, 22), (28, 34), GREEN, outline=INK, outlineWidth=1)]},
]
