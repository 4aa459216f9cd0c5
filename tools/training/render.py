#!/usr/bin/python3
"""Renders training tables with exact cell boxes: the table pages of the shared generator
(gen.py's make_case: content, spans, styles, locales), several per Chromium run, each in
its own frame; the cells' border boxes are read from the DOM in the same run.

    /usr/bin/python3 tools/training/render.py --out /work/data/gen --start 0 --count 1000

Writes OUT/NNNNNNN.png (the capture: the table's ink plus a margin of 6 to 20 points, PNG
resolution 72 x scale dpi) and OUT/NNNNNNN.json:
    rows, cols, cells [{row, col, row_span, col_span, header, empty, box: [l, t, r, b]}],
    table [l, t, r, b] (the table element), ink [l, t, r, b], scale, style, seed
with boxes in the capture's pixels. Per run it varies what the generator keeps fixed: the
device scale (1 to 2 in quarter steps), the font hinting, and on some tables wrapping text
(cells of several lines). Needs chromium, python3-pil, python3-numpy and gen.py's fonts.
"""
import argparse
import html
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

GENERATORS = "/work/shared/generators"
CHROMIUM = "/usr/bin/chromium"
PER_RUN = 8

SCRIPT = """<script>
window.addEventListener('load', function () {
  var out = [];
  for (var i = 0; ; ++i) {
    var f = document.getElementById('f' + i);
    if (!f) break;
    var d = f.contentDocument, t = d.querySelector('.t');
    var r = t.getBoundingClientRect(), cells = [];
    d.querySelectorAll('.t td, .t th').forEach(function (c) {
      if (c.classList.contains('letter')) return;
      var b = c.getBoundingClientRect();
      cells.push([b.left, b.top, b.right, b.bottom]);
    });
    out.push({table: [r.left, r.top, r.right, r.bottom], cells: cells,
              fits: d.documentElement.scrollWidth <= f.clientWidth && d.documentElement.scrollHeight <= f.clientHeight});
  }
  document.title = JSON.stringify(out);
});
</script>"""


def load_gen(path):
    sys.path.insert(0, path)
    import gen  # noqa: E402
    return gen


def wrap_css(rng):
    """Some tables wrap their text into cells of several lines."""
    if rng.random() < 0.3:
        return ".t td,.t th{white-space:normal;max-width:%dpx}" % rng.randint(70, 180)
    return ""


def frame_page(cases, rng):
    parts, y, width = [], 0, 0
    for i, case in enumerate(cases):
        w, h = case["win"]
        w, h = int(w), int(h * 1.5) + 200
        doc = case["html"].replace("</style>", wrap_css(rng) + "</style>", 1)
        parts.append('<iframe id="f%d" srcdoc="%s" style="position:absolute;left:0;top:%dpx;width:%dpx;height:%dpx;'
                     'border:0" scrolling="no"></iframe>' % (i, html.escape(doc, quote=True), y, w, h))
        case["frame"] = (y, w, h)
        y += h
        width = max(width, w)
    page = ('<!doctype html><html><head><meta charset="utf-8"><style>html,body{margin:0;padding:0}</style>'
            '</head><body>%s%s</body></html>' % ("".join(parts), SCRIPT))
    return page, width, y


def run_chromium(page, width, height, scale, hinting, workdir):
    path = os.path.join(workdir, "page.html")
    with open(path, "w", encoding="utf-8") as f:
        f.write(page)
    udd = os.path.join(workdir, "udd")
    shot = os.path.join(workdir, "shot.png")
    cmd = [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--user-data-dir=" + udd, "--hide-scrollbars", "--font-render-hinting=" + hinting,
           "--force-device-scale-factor=%g" % scale, "--window-size=%d,%d" % (width, height),
           "--screenshot=" + shot, "--dump-dom", "file://" + path]
    if os.geteuid() == 0 and shutil.which("setpriv"):
        # Chromium run as root sets its browser and GPU processes to nice -8 and its
        # renderers to 0 whatever the nice it was started with; without the right to
        # lower its niceness it keeps the renderer's (a niced job stays niced).
        cmd = ["setpriv", "--bounding-set", "-sys_nice", "--"] + cmd
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    dom = p.stdout.decode("utf-8", errors="replace")
    a, b = dom.find("<title>"), dom.find("</title>")
    if a < 0 or b < 0 or not os.path.exists(shot):
        raise RuntimeError("chromium gave no layout: " + p.stderr.decode(errors="replace")[-500:])
    layout = json.loads(html.unescape(dom[a + 7:b]))
    im = Image.open(shot).convert("RGB")
    im.load()
    return im, layout


def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def cut_case(shot, case, geo, scale, rng):
    """The capture of one frame and its truth in capture pixels, or None when it did not fit."""
    gt = case["gt"]
    if not geo["fits"] or len(geo["cells"]) != len(gt["cells"]):
        return None
    y0, w, h = case["frame"]
    fx0, fy0 = 0, int(round(y0 * scale))
    fx1, fy1 = min(shot.width, int(round(w * scale))), min(shot.height, int(round((y0 + h) * scale)))
    a = np.asarray(shot.crop((fx0, fy0, fx1, fy1))).astype(np.int16)
    bg = np.array(hex_rgb(case["page_bg"]), dtype=np.int16)
    ys, xs = np.nonzero(np.abs(a - bg).max(axis=2) > 0)
    if len(xs) == 0:
        return None
    ml, mt, mr, mb = (int(round(rng.randint(6, 20) * scale)) for _ in range(4))
    x0, y0c = max(0, int(xs.min()) - ml), max(0, int(ys.min()) - mt)
    x1, y1c = min(a.shape[1], int(xs.max()) + 1 + mr), min(a.shape[0], int(ys.max()) + 1 + mb)
    crop = Image.fromarray(a[y0c:y1c, x0:x1].astype(np.uint8))

    def box(r):
        return [round(r[0] * scale - x0, 2), round(r[1] * scale - y0c, 2), round(r[2] * scale - x0, 2),
                round(r[3] * scale - y0c, 2)]

    cells = []
    for c, r in zip(gt["cells"], geo["cells"]):
        cells.append({"row": c["row"], "col": c["col"], "row_span": c["row_span"], "col_span": c["col_span"],
                      "header": bool(c["header"]), "empty": c["text"] == "", "box": box(r)})
    truth = {"rows": gt["rows"], "cols": gt["cols"], "cells": cells, "table": box(geo["table"]),
             "ink": [int(xs.min() - x0), int(ys.min() - y0c), int(xs.max() + 1 - x0), int(ys.max() + 1 - y0c)],
             "scale": scale, "style": gt["style"], "seed": case["seed"]}
    return crop, truth


def render_batch(gen, seeds, out, workdir):
    rng = random.Random("render-%d" % seeds[0])
    scale = rng.choice([1, 1, 1.25, 1.5, 1.75, 2, 2])
    hinting = rng.choice(["none", "slight", "full", "medium"])
    cases = [gen.make_case(s) for s in seeds]
    page, width, height = frame_page(cases, rng)
    shot, layout = run_chromium(page, width, height, scale, hinting, workdir)
    written = 0
    for case, geo in zip(cases, layout):
        got = cut_case(shot, case, geo, scale, rng)
        if got is None:
            continue
        crop, truth = got
        name = os.path.join(out, "%07d" % case["seed"])
        crop.save(name + ".png", dpi=(72 * scale, 72 * scale), compress_level=1)
        with open(name + ".json", "w") as f:
            json.dump(truth, f, separators=(",", ":"))
        written += 1
    return written


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True)
    ap.add_argument("--start", type=int, required=True, help="first generator seed")
    ap.add_argument("--count", type=int, required=True)
    ap.add_argument("--generators", default=GENERATORS)
    args = ap.parse_args()
    gen = load_gen(args.generators)
    os.makedirs(args.out, exist_ok=True)
    done = 0
    for first in range(args.start, args.start + args.count, PER_RUN):
        seeds = list(range(first, min(first + PER_RUN, args.start + args.count)))
        if all(os.path.exists(os.path.join(args.out, "%07d.json" % s)) for s in seeds):
            continue
        workdir = tempfile.mkdtemp(prefix="render-")
        try:
            done += render_batch(gen, seeds, args.out, workdir)
        except Exception as e:  # one bad run loses its tables, not the job
            print("seeds %d..%d: %s" % (seeds[0], seeds[-1], e), file=sys.stderr, flush=True)
        finally:
            shutil.rmtree(workdir, ignore_errors=True)
        print("rendered %d (through seed %d)" % (done, seeds[-1]), flush=True)


if __name__ == "__main__":
    main()
