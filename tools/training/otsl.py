"""Grids with spans to OTSL tag sequences, and which decoder steps carry which cell's box.

A grid is (rows, cols, cells), each cell a dict with row, col, row_span, col_span and
header (true for header cells) and empty (true when it holds no text). Tags per slot:
the anchor is "ched" (header), "ecel" (empty) or "fcel"; the rest of the anchor's row is
"lcel"; every slot of the rows below is "ucel". A slot below and right of the anchor is
"ucel" rather than "xcel": the C++ decoder turns "xcel" into "lcel" and an "lcel" after
"ucel" into "fcel", so "xcel" could never come back out of it; "ucel" there decodes to the
same cell.
"""

BOX_TAGS = {"fcel", "ecel", "ched", "rhed", "srow", "nl", "ucel"}
SKIP_TAGS = {"nl", "ucel", "xcel"}


def slot_grid(rows, cols, cells):
    """tags[r][c] and owner[r][c] (index into cells); None where no cell covers a slot."""
    tags = [[None] * cols for _ in range(rows)]
    owner = [[None] * cols for _ in range(rows)]
    for i, cell in enumerate(cells):
        r0, c0 = cell["row"], cell["col"]
        for r in range(r0, min(rows, r0 + cell["row_span"])):
            for c in range(c0, min(cols, c0 + cell["col_span"])):
                if owner[r][c] is not None:
                    continue
                owner[r][c] = i
                if (r, c) == (r0, c0):
                    tags[r][c] = "ched" if cell.get("header") else ("ecel" if cell.get("empty") else "fcel")
                elif r == r0:
                    tags[r][c] = "lcel"
                else:
                    tags[r][c] = "ucel"
    return tags, owner


def sequence(rows, cols, cells):
    """The tags (without <start> and <end>) and, per tag, the cell owning its slot (None for nl).
    A slot no cell covers is an empty cell of its own."""
    tags, owner = slot_grid(rows, cols, cells)
    seq, owners = [], []
    for r in range(rows):
        for c in range(cols):
            seq.append(tags[r][c] or "ecel")
            owners.append(owner[r][c])
        seq.append("nl")
        owners.append(None)
    return seq, owners


def box_steps(seq):
    """The decoder steps whose hidden state goes to the box head, as (step, tag index):
    step t reads token t of [<start>] + seq and predicts seq[t]; the box it gives belongs
    to the slot of the tag it reads, seq[t - 1]. The order is the decoder's collection
    order (before span merging)."""
    out = []
    skip_next, first_lcel = True, True
    for t, tag in enumerate(seq):
        if not skip_next and tag in BOX_TAGS:
            out.append((t, t - 1))
        if tag == "lcel" and first_lcel:
            out.append((t, t - 1))
            first_lcel = False
        elif tag != "lcel":
            first_lcel = True
        skip_next = tag in SKIP_TAGS
    return out


def cells_of(tags):
    """Cells (row, col, row_span, col_span, label) of a tag list, as the C++ OTSL reading
    does it: rows end at nl; an opening tag spans right over lcel/xcel, down over
    ucel/xcel."""
    opens = {"fcel", "ecel", "ched", "rhed", "srow"}
    grid = [[]]
    for t in tags:
        if t == "nl":
            grid.append([])
        elif t in opens or t in ("lcel", "ucel", "xcel"):
            grid[-1].append(t)
    if not grid[-1]:
        grid.pop()
    cells = []
    for r, row in enumerate(grid):
        for c, t in enumerate(row):
            if t not in opens:
                continue
            cs = 1
            while c + cs < len(row) and row[c + cs] in ("lcel", "xcel"):
                cs += 1
            rs = 1
            while r + rs < len(grid) and c < len(grid[r + rs]) and grid[r + rs][c] in ("ucel", "xcel"):
                rs += 1
            cells.append((r, c, rs, cs, t))
    return cells, len(grid), max((len(x) for x in grid), default=0)
