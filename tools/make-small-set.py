#!/usr/bin/python3
"""A development set of small, low-resolution tables: text lines 7 to 11 px high, as tables
from scientific articles are captured on screen.

    /usr/bin/python3 tools/make-small-set.py --out /work/smallset [--seed 1]
        [--real DIR] [--downscaled 32] [--articles 18]

Two kinds of case, each a case_NAME.png with case_NAME.json in the real sets' format:

  small_docs, small_icdar   cases of the real sets (documentation tables other than terminal
                            output, ICDAR crops) shrunk with area resampling until their
                            capitals are 5.5 to 8 px high (word boxes 7 to 11 px); the truth
                            grid is unchanged, its scale is multiplied by the factor. The capital height is 0.7 times the font size the
                            truth gives, or for ICDAR crops (no font size) the lower quartile
                            of the heights of the runs of rows holding ink (rules left out),
                            over 1.3. Cases whose text is already that small are left out.
  small_article             article-like tables written here (methods, datasets, figures with
                            "±" and footnote marks "*", "†"), serif 7 to 8 pt at 96 dpi,
                            booktabs top, middle and bottom rules, some with a spanning group
                            header over a short rule; rendered by headless Chromium, cropped to
                            the ink plus 3 to 10 px.

Needs /usr/bin/python3 with python3-pil and python3-numpy, and chromium for the articles.
"""
import argparse
import glob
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

CAP_PER_LINE = 1 / 1.3  # capital height over a text line's ink height
CAP_PER_FONT = 0.7  # capital height over the font size
CAP_RANGE = (5.5, 8.0)  # capital heights drawn: text lines (word boxes) 7 to 11 px high


def ink_rows(grey):
    bg = int(np.bincount(grey.ravel(), minlength=256).argmax())
    ink = np.abs(grey.astype(int) - bg) >= 64
    # Columns and rows that are mostly ink are rules or bars, not text.
    ink = ink[:, ink.mean(axis=0) < 0.4]
    return (ink.sum(axis=1) > 0) & (ink.mean(axis=1) < 0.4)


def line_height(img):
    rows = ink_rows(np.asarray(img.convert("L")))
    runs, n = [], 0
    for r in list(rows) + [False]:
        if r:
            n += 1
        elif n:
            runs.append(n)
            n = 0
    runs = [r for r in runs if r >= 3]
    # Lines of wrapped cells beside each other merge into longer runs: the lower quartile.
    return float(np.percentile(runs, 25)) if runs else 0.0


def downscaled(real, out, count, rng):
    cases = []
    for sub, label in (("docs", "small_docs"), ("icdar-eu", "small_icdar")):
        for path in sorted(glob.glob(os.path.join(real, sub, "case_*.json"))):
            truth = json.load(open(path))
            if truth.get("style") == "terminal_real":
                continue
            cases.append((path, label))
    rng.shuffle(cases)
    made = {"small_docs": 0, "small_icdar": 0}
    for path, label in cases:
        if made[label] >= count // 2:
            continue
        png = path[:-5] + ".png"
        img = Image.open(png).convert("RGB")
        truth = json.load(open(path))
        if truth.get("font_size"):
            cap = CAP_PER_FONT * truth["font_size"] * float(truth.get("scale", 1))
        else:
            cap = line_height(img) * CAP_PER_LINE
        target = rng.uniform(CAP_RANGE[0], CAP_RANGE[1])
        if cap <= 0 or cap <= target + 0.5:
            continue
        f = target / cap
        size = (max(1, round(img.width * f)), max(1, round(img.height * f)))
        small = img.resize(size, Image.BOX)
        truth["scale"] = round(float(truth.get("scale", 1)) * f, 4)
        truth["style"] = label
        truth["downscaled_from"] = {"case": os.path.basename(path)[:-5], "factor": round(f, 4),
                                    "text_height": round(target, 2)}
        truth["image_size"] = list(size)
        name = os.path.basename(path)[:-5] + "_small"
        truth["image"] = name + ".png"
        dpi = 72 * truth["scale"]
        small.save(os.path.join(out, name + ".png"), dpi=(dpi, dpi))
        json.dump(truth, open(os.path.join(out, name + ".json"), "w"), indent=1, ensure_ascii=False)
        made[label] += 1
    return made


METHODS = ["Baseline", "Linear SVM", "Random forest", "k-NN (k=5)", "CNN", "BiLSTM", "CNN-LSTM", "ResNet-18",
           "Transformer", "GBDT", "Ours (full)", "Ours w/o attention", "Ours w/o pretraining", "Logistic reg.",
           "Naive Bayes", "MLP (2 layers)"]
DATASETS = ["MNIST", "CIFAR-10", "SST-2", "IMDB", "UCI-HAR", "Adult", "Wine", "Iris", "COCO", "KITTI"]
METRICS = ["Acc. (%)", "F1", "AUC", "Precision", "Recall", "RMSE", "Time (s)", "Params (M)", "MAE", "BLEU"]
GROUPS = ["Train", "Test", "Validation", "In-domain", "Out-of-domain", "Clean", "Noisy"]
SERIFS = ["Liberation Serif", "DejaVu Serif", "Nimbus Roman", "P052", "C059"]
VARS = ["Age (years)", "BMI (kg/m2)", "Systolic BP", "Diastolic BP", "Cholesterol", "Glucose", "Smokers, n (%)",
        "Heart rate", "Weight (kg)", "Height (cm)"]


def figure(rng, mean_range=(0.5, 99.0), sd=True, mark=True):
    digits = rng.choice([1, 2, 3])
    v = rng.uniform(*mean_range)
    s = f"{v:.{digits}f}"
    if sd and rng.random() < 0.6:
        s += f" ± {rng.uniform(0.01, 3.0):.{digits}f}"
    if mark and rng.random() < 0.12:
        s += rng.choice(["*", "†", "**"])
    return s


def article_table(rng):
    """A truth grid of text cells and its HTML."""
    kind = rng.choice(["results", "results", "grouped", "cohort"])
    if kind == "cohort":
        cols = ["Characteristic", "Cases (n = %d)" % rng.randint(40, 400), "Controls (n = %d)" % rng.randint(40, 400),
                "p"]
        header = [[(c, 1) for c in cols]]
        body = []
        for var in rng.sample(VARS, rng.randint(4, 8)):
            p = rng.choice(["<0.001", f"{rng.uniform(0.001, 0.9):.3f}", f"{rng.uniform(0.01, 0.9):.2f}"])
            if rng.random() < 0.2:
                p += "*"
            body.append([var, figure(rng, (10, 150), mark=False), figure(rng, (10, 150), mark=False), p])
    elif kind == "grouped":
        metrics = rng.sample(METRICS, 2)
        groups = rng.sample(GROUPS, 2)
        header = [[("Method", 1)] + [(g, 2) for g in groups],
                  [("", 1)] + [(m, 1) for m in metrics] * 2]
        body = [[m] + [figure(rng, sd=False) for _ in range(4)] for m in rng.sample(METHODS, rng.randint(4, 7))]
    else:
        metrics = rng.sample(METRICS, rng.randint(2, 4))
        first = rng.choice(["Method", "Model", "Dataset"])
        names = rng.sample(DATASETS if first == "Dataset" else METHODS, rng.randint(3, 8))
        header = [[(first, 1)] + [(m, 1) for m in metrics]]
        body = [[n] + [figure(rng) for _ in metrics] for n in names]
    ncols = len(body[0])
    # The truth grid: header rows (spans as drawn), then the body.
    cells = []
    for r, row in enumerate(header):
        c = 0
        for text, span in row:
            cells.append({"row": r, "col": c, "row_span": 1, "col_span": span, "text": text, "header": True})
            c += span
    for r, row in enumerate(body):
        for c, text in enumerate(row):
            cells.append({"row": len(header) + r, "col": c, "row_span": 1, "col_span": 1, "text": text,
                          "header": False})
    font = rng.choice(SERIFS)
    pt = rng.choice([7, 7.5, 8])
    pad = rng.choice([4, 6, 8])
    rule = "1px solid #000"
    trs = []
    for r, row in enumerate(header):
        tds = []
        for text, span in row:
            style = f"padding:1px {pad}px"
            if r == 0 and len(header) > 1 and span > 1:
                style += ";border-bottom:1px solid #000"
            tds.append(f'<th colspan="{span}" style="{style}">{html.escape(text)}</th>')
        trs.append("<tr>" + "".join(tds) + "</tr>")
    for row in body:
        tds = [f'<td style="padding:1px {pad}px;text-align:{"left" if c == 0 else "center"}">{html.escape(t)}</td>'
               for c, t in enumerate(row)]
        trs.append("<tr>" + "".join(tds) + "</tr>")
    head = "".join(trs[:len(header)])
    tbody = "".join(trs[len(header):])
    page = f"""<!doctype html><html><head><meta charset="utf-8"><style>
body {{ margin: 20px; background: #fff; color: #000; }}
table {{ border-collapse: collapse; font-family: '{font}'; font-size: {pt}pt; border-top: {rule};
        border-bottom: {rule}; }}
thead tr:last-child th {{ border-bottom: 1px solid #000; }}
th {{ font-weight: normal; }}
</style></head><body><table><thead>{head}</thead><tbody>{tbody}</tbody></table></body></html>"""
    truth = {"rows": len(header) + len(body), "cols": ncols, "cells": cells, "scale": 1.0, "style": "small_article",
             "locale": "en-US", "features": ["booktabs_rules", "numeric_column"] + (["col_spans"] if len(header) > 1
                                                                                   else []),
             "font": font, "font_size": round(pt * 96 / 72, 2), "header_rows": len(header), "total_row": None}
    return truth, page


def crop_to_ink(img, rng):
    grey = np.asarray(img.convert("L"))
    ys, xs = np.nonzero(grey < 200)
    m = [rng.randint(3, 10) for _ in range(4)]
    box = (max(0, xs.min() - m[0]), max(0, ys.min() - m[1]), min(img.width, xs.max() + 1 + m[2]),
           min(img.height, ys.max() + 1 + m[3]))
    return img.crop(box)


def articles(out, count, rng):
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        sys.exit("chromium is needed for the article-like tables")
    work = tempfile.mkdtemp(prefix="smallset-")
    for i in range(count):
        truth, page = article_table(rng)
        src = os.path.join(work, "t.html")
        shot = os.path.join(work, "t.png")
        open(src, "w").write(page)
        subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                        "--force-device-scale-factor=1", "--window-size=1000,700", "--screenshot=" + shot,
                        "file://" + src], check=True, capture_output=True)
        img = crop_to_ink(Image.open(shot).convert("RGB"), rng)
        name = f"case_article_{i:02d}"
        truth["image"] = name + ".png"
        truth["image_size"] = [img.width, img.height]
        img.save(os.path.join(out, name + ".png"), dpi=(72, 72))
        json.dump(truth, open(os.path.join(out, name + ".json"), "w"), indent=1, ensure_ascii=False)
    shutil.rmtree(work)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--real", default="/work/shared/realdev")
    ap.add_argument("--downscaled", type=int, default=32)
    ap.add_argument("--articles", type=int, default=18)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    for old in glob.glob(os.path.join(a.out, "case_*")):
        os.remove(old)
    made = downscaled(a.real, a.out, a.downscaled, random.Random(a.seed))
    articles(a.out, a.articles, random.Random(a.seed + 1))
    print(f"{made} downscaled, {a.articles} article-like tables in {a.out}")


if __name__ == "__main__":
    main()
