#!/usr/bin/python3
"""Checks that the C++ road and the PyTorch model read a capture alike with trained weights:
the driver's structure file (--structure-only: the layout model's region, the encoder under
OpenCV, the C++ decoder, OTSL) against PyTorch's greedy decoding of the same region of the
same capture, prepared by prepare.py.

    /usr/bin/python3 tools/training/compare_road.py --ckpt CKPT --models MODEL_DIR A.png ...

MODEL_DIR is CKPT exported (export.py) with a layout model. Per capture it prints the grid
both give (rows x cols, cells), whether the tag grids agree, and the largest difference of
a cell box edge in source pixels.
"""
import argparse
import json
import os
import subprocess
import sys

import torch
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import export as X  # noqa: E402
import model as M  # noqa: E402
import otsl  # noqa: E402
import prepare  # noqa: E402

DRIVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build", "tools", "vozudozev-extract")


def driver_structure(driver, models, png):
    p = subprocess.run([driver, "--engine", "structure", "--structure-only", "--models", models, png],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
    if p.returncode != 0:
        raise RuntimeError(p.stderr.decode(errors="replace")[-300:])
    return json.loads(p.stdout)


def edges(b):
    """A structure file's box (x, y, w, h) as (l, t, r, b)."""
    return [b["x"], b["y"], b["x"] + b["w"], b["y"] + b["h"]]


def torch_read(model, png, dpi, region_px, max_steps):
    """PyTorch's reading of the region (source pixels l, t, r, b): grid cells and boxes in
    source pixels, mapped as OTSL::toTable and StructurePredictor's sourceCells map them."""
    k = 72.0 / dpi
    region = [v * k for v in region_px]
    page = prepare.Page(Image.open(png), dpi, dpi)
    crop = page.crop(region)
    x = torch.from_numpy(prepare.encoder_input(crop, model.encoder.side, M.MEAN, M.STD))[None]
    enc = model.encoder(x)
    tokens, _, boxes, _ = M.greedy(model.decoder, enc, max_steps)
    tags = [M.REV[t] for t in tokens[1:] if t != M.WORD_MAP["<end>"]]
    cells, rows, cols = otsl.cells_of(tags)
    tb = [2 * round(v) for v in region]
    f = dpi / 72.0 * 0.5
    out = []
    for cx, cy, w, h in boxes:
        def cx_(v):
            return min(max(v, tb[0]), tb[2])

        def cy_(v):
            return min(max(v, tb[1]), tb[3])
        l, r = cx_(tb[0] + (cx - w / 2) * (tb[2] - tb[0])), cx_(tb[0] + (cx + w / 2) * (tb[2] - tb[0]))
        t, b = cy_(tb[1] + (cy - h / 2) * (tb[3] - tb[1])), cy_(tb[1] + (cy + h / 2) * (tb[3] - tb[1]))
        out.append([f * min(l, r), f * min(t, b), f * max(l, r), f * max(t, b)])
    ended = tokens[-1] == M.WORD_MAP["<end>"]
    return tags, cells, rows, cols, out, ended


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--ckpt", required=True)
    ap.add_argument("--models", required=True)
    ap.add_argument("--driver", default=DRIVER)
    ap.add_argument("--max-steps", type=int, default=300,
                    help="PyTorch decoding steps (it recomputes the prefix each step); a sequence "
                         "without end by then counts as the C++ road's degenerate one")
    ap.add_argument("captures", nargs="+")
    args = ap.parse_args()
    torch.set_num_threads(1)
    model, ck = X.load_checkpoint(args.ckpt)
    model.eval()
    max_steps = min(args.max_steps, ck["config"]["max_steps"])
    bad = 0
    for png in args.captures:
        with open(png[:-4] + ".json") as f:
            dpi = 72.0 * json.load(f).get("scale", 1)
        doc = driver_structure(args.driver, args.models, png)
        if not doc["tables"]:
            print("%s: the driver found no table region" % os.path.basename(png))
            bad += 1
            continue
        t = doc["tables"][0]
        region = edges(t["bbox"])
        with torch.no_grad():
            tags, cells, rows, cols, boxes, ended = torch_read(model, png, dpi, region, max_steps)
        cpp = sorted((c["row"], c["col"], c["rowSpan"], c["colSpan"]) for c in t["cells"])
        py = sorted((r, c, rs, cs) for r, c, rs, cs, _ in cells) if ended else []
        same = cpp == py and (t["rows"], t["cols"]) == ((rows, cols) if ended else (0, 0))
        worst = 0.0
        for c in t["cells"]:
            if "bbox" in c and boxes:
                e = edges(c["bbox"])
                worst = max(worst, min(max(abs(a - b) for a, b in zip(e, o)) for o in boxes))
        bad += not same
        print("%s: C++ %dx%d %d cells, PyTorch %s%dx%d %d cells, grids %s, box edges within %.3f px" % (
            os.path.basename(png), t["rows"], t["cols"], len(cpp), "" if ended else "(no end) ", rows, cols,
            len(cells), "agree" if same else "DIFFER", worst))
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
